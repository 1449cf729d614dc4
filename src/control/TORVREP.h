#pragma once

#include "control/ReportEngine.h"

#include <QWidget>

#include <memory>

namespace orv {

class TPreview;

// The report engine control: a widget that a Qt host places in one of its
// windows. It shows an engine, its own or one handed to it, in the preview
// (toolbar, pages, menus, find) and opens the engine's dialogs over the
// host's window. Every operation of the interface goes to the engine, and
// every event is a signal here as well as on the engine. A control lives
// on the thread that created it (see IOrvReportEngine).
class TORVREP : public QWidget, public IOrvReportEngine {
    Q_OBJECT

public:
    using Options = TReportEngine::Options;

    explicit TORVREP(QWidget* parent = nullptr);
    TORVREP(QWidget* parent, const Options& options);
    // Shows an engine that the caller keeps; it must outlive the control.
    TORVREP(TReportEngine& engine, QWidget* parent = nullptr);
    ~TORVREP() override;

    TReportEngine& engine() { return *m_engine; }
    TReport& report() { return m_engine->report(); }
    const TReport& report() const { return m_engine->report(); }
    TInterfaceTexts& interfaceTexts() { return m_engine->interfaceTexts(); }
    // The preview the control shows: toolbar, page area and menus.
    TPreview& preview() { return *m_preview; }

    void saveToPdfFromViewer() { m_engine->saveToPdfFromViewer(); }
    void saveAsImageFromViewer() { m_engine->saveAsImageFromViewer(); }
    void printFromViewer() { m_engine->printFromViewer(); }
    void emailFromViewer() { m_engine->emailFromViewer(); }

    uint32_t Advise(IOrvReportEngineEvents* sink) override;
    void Unadvise(uint32_t cookie) override;

    // Every operation of the interface (Operations.def), passed to the engine.
#define ORV_METHOD ORV_OVERRIDE_METHOD
#define ORV_WRITEBACK ORV_OVERRIDE_WRITEBACK
#define ORV_READONLY ORV_OVERRIDE_READONLY
#define ORV_PROPERTY_AS ORV_OVERRIDE_PROPERTY_AS
#include "control/Operations.def"

signals:
    void layoutRequested();
    void repaintRequested();
    void navigationRequested();
    void backgroundProcessingSwitched(bool on);
    // Every event of IOrvReportEngineEvents as a signal, as TReportEngine
    // has them; the relays made from ORV_ENGINE_EVENTS keep the two alike.
    void activated();
    void clicked();
    void created();
    void fieldExpression(int nIndex, const QString& cExpression);
    void doubleClicked();
    void aboutToBeDestroyed();
    void deactivated();
    void beforePagePrint(int nPageNumber);
    void afterPagePrint();
    void printWhenExpression(int nIndex, const QString& cExpression);
    void keyPressed(int16_t& Key);
    void pageClicked(int nPageNumber, float nXPos, float nYPos);
    void exitButtonClicked();
    void painted();
    void objectClicked(int nPageNumber, float nXPos, float nYPos, int nObjectType, const QString& cValue,
                       const QString& cUser, const QString& cComment, const QString& cURL);
    void toolbarButtonClicked(const QString& cButtonName);

private:
    void showEngine();

    std::unique_ptr<TReportEngine> m_ownedEngine;
    TReportEngine* m_engine = nullptr;
    TPreview* m_preview = nullptr;
};

} // namespace orv

#pragma once

// Every event the engine sends to its host, one entry each in dispatch id
// order: the name a sink overrides, the Qt signal of TReportEngine and
// TORVREP, the dispatch id, and the arguments (OperationMacros.h):
//   Long(name), Single(name), Text(name)   a value the host receives
//   KeyCode(name)                          a key the host may replace (its low 8 bits are used)
// ORV_ENGINE_EVENTS(X) calls X(SinkName, signalName, dispId, arguments...)
// for each; the sink interface, the late-bound sink, the engine's and the
// control's signals and the relays between them all come from this list.
// It is one macro rather than rows included again, as Qt's moc reads each
// file once.

#define ORV_ENGINE_EVENTS(X)                                                                                     \
    X(OnActivate, activated, 1)                                                                                  \
    X(OnClick, clicked, 2)                                                                                       \
    X(OnCreate, created, 3)                                                                                      \
    X(OnFieldExpression, fieldExpression, 4, Long(nIndex), Text(cExpression))                                    \
    X(OnDblClick, doubleClicked, 5)                                                                              \
    X(OnDestroy, aboutToBeDestroyed, 6)                                                                          \
    X(OnDeactivate, deactivated, 7)                                                                              \
    X(BeforePagePrint, beforePagePrint, 8, Long(nPageNumber))                                                    \
    X(AfterPagePrint, afterPagePrint, 9)                                                                         \
    X(OnPrintWhenExpression, printWhenExpression, 10, Long(nIndex), Text(cExpression))                           \
    X(OnKeyPress, keyPressed, 11, KeyCode(Key))                                                                  \
    X(OnPageClick, pageClicked, 12, Long(nPageNumber), Single(nXPos), Single(nYPos))                             \
    X(OnExitButtonClick, exitButtonClicked, 13)                                                                  \
    X(OnPaint, painted, 16)                                                                                      \
    X(OnObjectClick, objectClicked, 201, Long(nPageNumber), Single(nXPos), Single(nYPos), Long(nObjectType),     \
      Text(cValue), Text(cUser), Text(cComment), Text(cURL))                                                     \
    X(OnToolbarButtonClick, toolbarButtonClicked, 202, Text(cButtonName))

/*
 * Tests the late-bound dispatch layer of the report control. One part checks the shared dispatch
 * table: ids per name, property get and put rows, and parameter declarations with their types,
 * optionality and defaults. The other part checks calls made through that table by name: argument
 * conversion, omitted arguments, property puts, and the status each kind of failure carries.
 * DispatchTest adds failure(), which turns a thrown EngineError into its status and keeps its
 * message, so a test can check both the code and the text.
 */
#include "document/Report.h"
#include "LateBoundControlTest.h"
#include <orvreport/Dispatch.h>
#include <orvreport/TORVREP.h>
#include "platform/ScriptedUiServices.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

class DispatchTest : public LateBoundControlTest {
protected:
    // Returns S_OK when call() does not throw. On an EngineError it stores what() in lastMessage
    // and returns the error's status instead. kinds passes both the method and property-get flags
    // by default, so one name can be tried either way.
    HResult failure(const char* name, std::vector<Variant> args = {}, unsigned kinds = InvokeMethod | InvokePropertyGet)
    {
        try {
            call(name, std::move(args), kinds);
        } catch (const EngineError& e) {
            lastMessage = e.what();
            return e.status();
        }
        return S_OK;
    }

    // Holds the message of the most recent failing call only; a call that succeeds leaves it
    // unchanged, so read it right after the failure() it belongs to.
    std::string lastMessage;
};

} // namespace

TEST(DispatchTableShape, NamesAreUniqueAndPropertiesShareIds)
{
    const TDispatchTable& table = TDispatchTable::instance();
    // Name lookup ignores case: both spellings give the same id.
    EXPECT_EQ(table.idOfName("pagewidth"), table.idOfName("PageWidth"));
    EXPECT_TRUE(table.has("PageWidth", InvokePropertyPut));
    EXPECT_TRUE(table.has("PageWidth", InvokePropertyGet));
    EXPECT_FALSE(table.has("Version", InvokePropertyPut));
    EXPECT_FALSE(table.has("NewPage", InvokePropertyGet));
    // Every row must be reachable back through both lookups: its name gives its own dispId, and
    // (dispId, kind) gives this very row. A get and a put of one property may share an id only
    // because their kinds differ.
    for (const DispatchEntry& entry : table.entries()) {
        EXPECT_EQ(table.idOfName(entry.name), entry.dispId) << entry.name;
        EXPECT_EQ(table.find(entry.dispId, entry.kind), &entry) << entry.name;
    }
}

TEST(DispatchParams, RowsGiveOptionalAndDefaultedParameters)
{
    const TDispatchTable& table = TDispatchTable::instance();
    const DispatchEntry* addText = table.find(table.idOfName("AddText"), InvokeMethod);
    ASSERT_NE(addText, nullptr);
    // AddText declares 18 parameters: index 0 is required, index 6 is optional with no value, and
    // index 15 is defaulted to 255.
    ASSERT_EQ(addText->params.size(), 18u);
    EXPECT_EQ(addText->params[0].presence, ParamDecl::Presence::Required);
    EXPECT_EQ(addText->params[6].name, "cFontName");
    EXPECT_EQ(addText->params[6].presence, ParamDecl::Presence::Optional);
    EXPECT_EQ(addText->params[15].presence, ParamDecl::Presence::Defaulted);
    EXPECT_EQ(addText->params[15].defaultValue, Variant(255));
    const DispatchEntry* print = table.find(table.idOfName("PrintReport"), InvokeMethod);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->params.back().defaultValue, Variant(false));
    EXPECT_EQ(addText->family, "Text objects");
}

TEST(DispatchTableShape, EntriesDescribeTypesAndByReferenceArguments)
{
    const TDispatchTable& table = TDispatchTable::instance();
    auto entryOf = [&](const char* name, unsigned kind) { return table.find(table.idOfName(name), kind); };
    const DispatchEntry* save = entryOf("SaveToPDF", InvokeMethod);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->params[0].byReference);
    EXPECT_EQ(save->params[1].type, VarType::Bool);
    EXPECT_FALSE(save->params[1].byReference);
    EXPECT_EQ(save->params[2].type, VarType::I4);
    const DispatchEntry* width = entryOf("PageWidth", InvokePropertyGet);
    EXPECT_EQ(width->resultType, VarType::R4);
    EXPECT_EQ(entryOf("PageWidth", InvokePropertyPut)->params[0].type, VarType::R4);
    EXPECT_FALSE(entryOf("Clear", InvokeMethod)->hasResult);
    EXPECT_TRUE(entryOf("PDFStream", InvokeMethod)->hasResult);
    EXPECT_EQ(entryOf("PDFStream", InvokeMethod)->resultType, VarType::Empty); // any variant
    const DispatchEntry* text = entryOf("AddText", InvokeMethod);
    EXPECT_EQ(text->params[0].type, VarType::Empty); // cName takes any variant
    EXPECT_EQ(text->params[2].type, VarType::R4);
}

TEST_F(DispatchTest, CallsWithConvertedAndOmittedArguments)
{
    // The string "11" is converted to the width's type, and the three missing variants count as
    // omitted arguments. The call adds page 2, and PageWidth reads back as the float 11.
    call("NewPage", {Variant("11"), Variant(8.5), Variant::missing(), Variant::missing(), Variant::missing()});
    EXPECT_EQ(call("nTotalPages"), Variant(2));
    EXPECT_EQ(call("PageWidth"), Variant(11.0f));
    // A call with no arguments at all is accepted, so every NewPage parameter is optional or
    // defaulted.
    call("NewPage");
    EXPECT_EQ(call("nTotalPages"), Variant(3));
    EXPECT_EQ(control.report().page(3).Width, 8.5);

    EXPECT_EQ(call("DeletePage", {1}), Variant(0));
    EXPECT_EQ(call("SetPageNumberToOne", {2}), Variant(true));
    EXPECT_EQ(call("Version").type(), VarType::BSTR);
    EXPECT_EQ(call("GotoPage", {1}), Variant());
}

TEST_F(DispatchTest, PropertyPutsTakeOneValue)
{
    put("PageHeight", 14);
    EXPECT_EQ(call("PageHeight"), Variant(14.0f));
    put("TextFontName", 12);
    EXPECT_EQ(call("TextFontName"), Variant("12"));
    put("cFontStyle", "bi");
    EXPECT_EQ(call("cFontStyle"), Variant());
    EXPECT_EQ(control.report().DefaultFontStyle, "bi");
}

TEST_F(DispatchTest, ReportsFailuresWithTheirStatus)
{
    // Each failure kind maps to its own status: an unknown name, a required parameter left out
    // (named in the message), an argument that cannot be converted (its parameter named), too many
    // arguments, a put on a read-only property, and a value the method itself rejects.
    EXPECT_EQ(failure("ShuffleReport", {"a"}), DISP_E_UNKNOWNNAME);
    EXPECT_NE(lastMessage.find("ShuffleReport"), std::string::npos);
    EXPECT_EQ(failure("NewPageByPaperSize"), DISP_E_PARAMNOTFOUND);
    EXPECT_NE(lastMessage.find("nPaperSize"), std::string::npos);
    EXPECT_EQ(failure("NewPage", {"wide"}), DISP_E_TYPEMISMATCH);
    EXPECT_NE(lastMessage.find("nPageWidth"), std::string::npos);
    EXPECT_EQ(failure("GotoPage", {1, 2}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(failure("Version", {"x"}, InvokePropertyPut), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(failure("NewPage", {8.5, 11, 0, 0, -5}), E_UNEXPECTED);
    // None of the failing NewPage calls added a page: the count is still the single starting page.
    EXPECT_EQ(call("nTotalPages"), Variant(1));
}

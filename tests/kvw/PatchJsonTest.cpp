// Patches broken by hand are refused whole, with what is wrong named: never read as a
// patch with fewer changes.
#include "PatchJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A patch as kvw diff --json writes it, one change and one step of lines, with the parts
// given in place of its own: the list of changes, the one change's fields, the list of
// steps ("" keeps the patch's own).
std::string Patch(std::string Change, std::string Fields, std::string Step) {
    // Settled first because the default change below splices Fields into its text; filled in
    // later, it would leave "fields" without a value. When the caller gives a Change of its own,
    // Fields goes unused. The test is for an empty string, not an empty list: "[]" is kept and
    // yields a change with no fields.
    const std::string field = R"({"field": "accuracy", "old": "1.1", "new": "1.2"})";
    if (Fields.empty())
        Fields = "[" + field + "]";
    if (Change.empty())
        Change = R"([{"list": "weapon", "entry": "SIDEARM", "old_line": 3, "new_line": 3,
                      "fields": )" +
                 Fields + R"(, "old_text": "$ SIDEARM MELEE 1 2 3"}])";
    if (Step.empty())
        Step = R"([{"old_line": 2, "before": {"line": 1, "text": "# a"}, "after": null,
                    "removed": [{"line": 2, "text": "# b"}], "added": []}])";
    // The parts are pasted in as raw JSON, neither quoted nor checked, which lets a case put a
    // value of the wrong type in a list's place: Patch("{}", "", "") gives "changed": {}. A JSON
    // string must therefore bring its own quotes, as "accuracy" does in the cases below.
    return R"({"kvw_patch": 1, "changed": )" + Change + R"(, "lines": )" + Step + "}";
}

TEST(PatchJson, AWellFormedPatchIsRead) {
    // With three empty arguments this is the patch that the malformed cases are cut from. It has
    // to be read, or a refusal of one of them could come from the shared text instead of the part
    // put in.
    const TEntryDiff diff = PatchFromJson(Patch("", "", ""));
    // ASSERT, not EXPECT, as front() on an empty vector is undefined; the same goes for Hunks
    // below.
    ASSERT_EQ(diff.Changed.size(), 1u);
    EXPECT_EQ(diff.Changed.front().Fields.size(), 1u);
    ASSERT_EQ(diff.Hunks.size(), 1u);
    EXPECT_EQ(diff.Hunks.front().Removed.size(), 1u);
}

TEST(PatchJson, MalformedPartsAreRefused) {
    struct TCase {
        const char* Name;
        std::string Text;
        // A piece looked for anywhere in the message, so a short one such as "before" checks
        // little more than that the key is mentioned. The next test compares whole messages.
        std::string Says;
    } const cases[] = {
        {"changed as an object", Patch("{}", "", ""), "changed is object, not a list"},
        {"changed as null", Patch("null", "", ""), "changed is null, not a list"},
        {"lines as an object", Patch("", "", "{}"), "lines is object, not a list"},
        {"fields as an object", Patch("", "{}", ""), "fields is object, not a list"},
        {"fields as a string", Patch("", R"("accuracy")", ""), "fields is string, not a list"},
        {"no fields and no whole line", Patch("", "[]", ""), "changes no field"},
        {"removed as an object",
         Patch("", "",
               R"([{"old_line": 2, "before": null, "after": null, "removed": {},
                    "added": [{"line": 1, "text": "# c"}]}])"),
         "removed is object, not a list"},
        {"added as an object",
         Patch("", "",
               R"([{"old_line": 2, "before": null, "after": null,
                    "removed": [{"line": 2, "text": "# b"}], "added": {"line": 1}}])"),
         "added is object, not a list"},
        {"a step that removes and adds nothing",
         Patch("", "",
               R"([{"old_line": 2, "before": {"line": 1, "text": "# not in the file"},
                    "after": null, "removed": [], "added": []}])"),
         "removes and adds no line"},
        {"a neighbour that is not a line",
         Patch("", "",
               R"([{"old_line": 2, "before": "# a", "after": null,
                    "removed": [{"line": 2, "text": "# b"}], "added": []}])"),
         "before is string, not an object"},
        {"a step with no neighbour before it",
         Patch("", "",
               R"([{"old_line": 2, "after": null, "removed": [{"line": 2, "text": "# b"}],
                    "added": []}])"),
         "before"},
        {"a whole line that is text",
         Patch(R"([{"list": "weapon", "entry": "SIDEARM", "old_line": 3, "new_line": 3,
                    "fields": [], "whole_line": "$ SIDEARM MELEE 1 2 4"}])",
               "", ""),
         "whole_line is string, not an object"},
        {"a line's entry that is text",
         Patch("", "",
               R"([{"old_line": 2, "before": null, "after": null,
                    "removed": [{"line": 2, "text": "# b", "entry": "SIDEARM"}],
                    "added": []}])"),
         "entry is string, not an object"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The try stands inside the loop, and the checks in it do not end the test, so one case
        // that goes wrong leaves the later ones to run.
        try {
            PatchFromJson(c.Text);
            // Reached when nothing was thrown, that is, when a broken patch was taken for a good
            // one.
            ADD_FAILURE() << "read: " << c.Text;
        } catch (const EPatchFormat& error) {
            const std::string message = error.what();
            // rfind from position 0 can match at the very start alone, which makes this a test of
            // the prefix.
            EXPECT_EQ(message.rfind("bad patch: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.Says), std::string::npos) << message;
        }
    }
}
// What is wrong is named by its place: the change or step, the field or line in it, the key;
// text that is no JSON by line and column, kvw diff's own text told for what it is.
TEST(PatchJson, ErrorsNameTheirPlace) {
    const struct {
        const char* Name;
        std::string Text;
        // The whole message, numbers included; places count from 1. In the patch cut off, the
        // third line holds 11 characters (two spaces, the brace, "list" in its quotes, the colon
        // and a space), so the text ends at column 12.
        std::string Message;
    } cases[] = {
        {"a value that is a number",
         Patch("", R"([{"field": "accuracy", "old": "1.1", "new": "1.2"},
                       {"field": "damage", "old": 28, "new": "29"}])",
               ""),
         "bad patch: change 1, field 2: \"old\" is number, not text"},
        {"a change without its entry",
         Patch(R"([{"list": "weapon", "old_line": 3, "new_line": 3, "fields": []}])", "", ""),
         "bad patch: change 1: no \"entry\""},
        {"a line that is no text",
         Patch("", "",
               R"([{"old_line": 2, "before": null, "after": null, "removed": [],
                    "added": [{"line": 1, "text": "# c"}, {"line": 2, "text": null}]}])"),
         "bad patch: step 1, added line 2: \"text\" is null, not text"},
        {"the text kvw diff writes", "SIDEARM[1] accuracy 1.1 -> 1.2\n",
         "bad patch: parse error at line 1, column 1: syntax error while parsing value - invalid "
         "literal; last read: 'S'; a patch is the JSON kvw diff --json writes, not the text kvw "
         "diff writes to be read"},
        {"a patch cut off", "{\"kvw_patch\": 1,\n \"changed\": [\n  {\"list\": ",
         "bad patch: parse error at line 3, column 12: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            PatchFromJson(c.Text);
            ADD_FAILURE() << "read: " << c.Text;
        } catch (const EPatchFormat& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}
// A patch is read item by item, yet told as a whole: what the text is first, then the
// changes, then the steps, wherever each stands in the text; a key given twice keeps its
// last value.
TEST(PatchJson, ItemsAreToldInTheOrderOfTheirLists) {
    // Refused for its missing "entry". These lists are joined by hand in most cases below because
    // Patch() writes "changed" before "lines" and each key once, while the cases need them swapped
    // or repeated.
    const std::string badChange = R"([{"list": "weapon", "old_line": 3, "new_line": 3,
                                       "fields": []}])";
    // Refused because both of its lists are empty; goodStep differs by one removed line.
    const std::string badStep = R"([{"old_line": 2, "before": null, "after": null,
                                     "removed": [], "added": []}])";
    const std::string goodStep = R"([{"old_line": 2, "before": null, "after": null,
                                      "removed": [{"line": 2, "text": "# b"}], "added": []}])";
    const struct {
        const char* Name;
        std::string Text;
        // Empty where the patch must be read. In the first case the bad step stands earlier in the
        // text, yet the change is named; an error thrown at the first bad item met would name step
        // 1 instead.
        std::string Message;
    } cases[] = {
        {"a bad step before a bad change",
         R"({"kvw_patch": 1, "lines": )" + badStep + R"(, "changed": )" + badChange + "}",
         "bad patch: change 1: no \"entry\""},
        {"bad items of another version",
         R"({"kvw_patch": 2, "changed": )" + badChange + R"(, "lines": )" + badStep + "}",
         "bad patch: not a patch made by kvw diff --json"},
        {"a change that is a number", R"({"kvw_patch": 1, "changed": [7], "lines": []})",
         "bad patch: change 1: a number where an object belongs"},
        {"a second change that is a list",
         Patch(R"([{"list": "weapon", "entry": "SIDEARM", "old_line": 3, "new_line": 3,
                    "fields": [{"field": "accuracy", "old": "1.1", "new": "1.2"}]}, [1]])",
               "", ""),
         "bad patch: change 2: a array where an object belongs"},
        {"changes given as an object", R"({"kvw_patch": 1, "changed": {"a": [1]}, "lines": []})",
         "bad patch: changed is object, not a list"},
        {"a bad list of steps given again, good",
         R"({"kvw_patch": 1, "changed": [], "lines": )" + badStep + R"(, "lines": )" + goodStep +
             "}",
         ""},
        {"a good list of steps given again, bad",
         R"({"kvw_patch": 1, "changed": [], "lines": )" + goodStep + R"(, "lines": )" + badStep +
             "}",
         "bad patch: step 1: the step at old line 2 removes and adds no line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            const TEntryDiff diff = PatchFromJson(c.Text);
            // A patch read although a message was expected fails here, since that message is not
            // empty.
            EXPECT_EQ(c.Message, "") << "read: " << c.Text;
            // One step, from goodStep: the second "lines" replaces the first and is not added to
            // it.
            EXPECT_EQ(diff.Hunks.size(), 1u);
        } catch (const EPatchFormat& error) {
            // This also catches the good case being refused, as its expected message is empty and
            // the error's text is not.
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}
} // namespace

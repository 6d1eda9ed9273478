#include "PatchJson.h"

#include "JsonErrors.h"
#include "MessageText.h"
#include "Text1252.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

std::string Quote(std::string_view Text) {
    return MessageQuoted(Text);
}

// Written as "kvw_patch" and compared for equality when read, so raising it makes patches with the
// earlier number unreadable.
constexpr int kPatchVersion = 1;

// What is wrong at a place of the patch; PatchFromJson names the place.
class EAtPlace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value under Key, which the object must have.
const json& At(const json& Object, const char* Key) {
    if (!Object.is_object())
        throw EAtPlace(std::string("a ") + Object.type_name() + " where an object belongs");
    const auto found = Object.find(Key);
    if (found == Object.end())
        throw EAtPlace(std::string("no \"") + Key + "\"");
    return *found;
}

// The text under Key.
const std::string& TextAt(const json& Object, const char* Key) {
    const json& value = At(Object, Key);
    if (!value.is_string())
        throw EAtPlace(std::string("\"") + Key + "\" is " + value.type_name() + ", not text");
    return value.get_ref<const std::string&>();
}

// The file's bytes of the text under Key.
std::string Bytes(const json& Object, const char* Key) {
    auto bytes = BytesFromUtf8(TextAt(Object, Key));
    if (!bytes)
        throw EAtPlace(std::string("\"") + Key +
                       "\" is text that is not Windows-1252 characters in UTF-8");
    return std::move(*bytes);
}

// One line of the file: a line break in it would make two when the file is saved.
std::string LineBytes(const json& Object, const char* Key) {
    std::string bytes = Bytes(Object, Key);
    if (bytes.find_first_of("\r\n") != std::string::npos)
        throw EAtPlace("the line " + Quote(bytes) + " holds a line break");
    return bytes;
}

// A count from 1 under Key, named as the patch gives it when it is none.
int CountAt(const json& Object, const char* Key) {
    const json& value = At(Object, Key);
    if (!value.is_number_integer() || value.get<long long>() < 1 ||
        value.get<long long>() > std::numeric_limits<int>::max())
        throw EAtPlace(std::string(Key) + " " + MessageText(value.dump()) +
                       " is not a number from 1 to " +
                       std::to_string(std::numeric_limits<int>::max()));
    return value.get<int>();
}

// The list under Key: anything else (an object, a string, null) would be read as fewer
// changes than the patch was made with.
const json& ListAt(const json& Object, const char* Key) {
    const json& value = At(Object, Key);
    if (!value.is_array())
        throw EAtPlace(std::string(Key) + " is " + value.type_name() + ", not a list");
    return value;
}

// The object under Key.
const json& ObjectAt(const json& Object, const char* Key) {
    const json& value = At(Object, Key);
    if (!value.is_object())
        throw EAtPlace(std::string(Key) + " is " + value.type_name() + ", not an object");
    return value;
}

// "nth" is left out when it is 1, and KeyOf puts the 1 back; an Nth of 2 is written as "nth": 2.
ordered_json KeyJson(const TEntryKey& Key) {
    ordered_json key{{"list", EntryListName(Key.List)}, {"entry", Utf8From1252(Key.Name)}};
    if (Key.Nth != 1)
        key["nth"] = Key.Nth;
    return key;
}

TEntryKey KeyOf(const json& Object) {
    const auto list = EntryListByName(TextAt(Object, "list"));
    if (!list)
        throw EAtPlace("unknown list " + Quote(TextAt(Object, "list")));
    const int nth = Object.contains("nth") ? CountAt(Object, "nth") : 1;
    return {*list, Bytes(Object, "entry"), nth};
}

ordered_json LineJson(const TDiffLine& Line) {
    ordered_json line{{"line", Line.Line + 1}, {"text", Utf8From1252(Line.Text)}};
    if (Line.Entry)
        line["entry"] = KeyJson(*Line.Entry);
    return line;
}

TDiffLine LineOf(const json& Object) {
    TDiffLine line{LineBytes(Object, "text"), std::nullopt, CountAt(Object, "line") - 1};
    if (Object.contains("entry"))
        line.Entry = KeyOf(ObjectAt(Object, "entry"));
    return line;
}

TFieldRef FieldRefOf(const json& Object) {
    const std::string& name = TextAt(Object, "field");
    const auto ref = ParseFieldRef(name);
    if (!ref)
        throw EAtPlace("unknown field " + Quote(name));
    return *ref;
}
} // namespace

namespace {
ordered_json ChangeJson(const TEntryChange& Change) {
    ordered_json entry = KeyJson(Change.Entry);
    entry["old_line"] = Change.OldLine + 1;
    entry["new_line"] = Change.NewLine + 1;
    ordered_json fields = ordered_json::array();
    for (const TFieldChange& field : Change.Fields)
        fields.push_back({{"field", FieldRefName(field.Field)},
                          {"old", Utf8From1252(field.Old)},
                          {"new", Utf8From1252(field.New)}});
    entry["fields"] = std::move(fields);
    if (Change.WholeLine)
        entry["whole_line"] = {{"old", Utf8From1252(Change.OldText)},
                               {"new", Utf8From1252(Change.NewText)}};
    else
        entry["old_text"] = Utf8From1252(Change.OldText);
    return entry;
}

ordered_json HunkJson(const TLineHunk& Hunk) {
    ordered_json removed = ordered_json::array();
    for (const auto& line : Hunk.Removed)
        removed.push_back(LineJson(line));
    ordered_json added = ordered_json::array();
    for (const auto& line : Hunk.Added)
        added.push_back(LineJson(line));
    return {{"old_line", Hunk.OldLine + 1},
            {"before", Hunk.Before ? LineJson(*Hunk.Before) : ordered_json()},
            {"after", Hunk.After ? LineJson(*Hunk.After) : ordered_json()},
            {"removed", std::move(removed)},
            {"added", std::move(added)}};
}

// Items as the patch's list under Key, each written as it comes, indented as one dump of
// the whole patch indents them: a patch of a million changes is never one tree.
template <typename TItem, typename TToJson>
void AppendList(std::string& Text, const char* Key, const std::vector<TItem>& Items,
                const TToJson& ToJson, bool Last) {
    Text += " \"";
    Text += Key;
    Text += "\": [";
    for (std::size_t i = 0; i < Items.size(); ++i) {
        // Strings hold their line breaks escaped: every break is the dump's own.
        std::string item = ToJson(Items[i]).dump(1);
        Text += i == 0 ? "\n  " : ",\n  ";
        for (const char c : item) {
            Text += c;
            if (c == '\n')
                Text += "  ";
        }
    }
    Text += Items.empty() ? "]" : "\n ]";
    Text += Last ? "\n" : ",\n";
}
} // namespace

std::string PatchToJson(const TEntryDiff& Diff) {
    // Room for about all of it at once: a string grown by doubling would need twice its size.
    std::size_t size = 64;
    for (const TEntryChange& change : Diff.Changed)
        size += 160 + change.OldText.size() + (change.WholeLine ? change.NewText.size() : 0) +
                90 * change.Fields.size();
    for (const TLineHunk& hunk : Diff.Hunks)
        size += 400 + 120 * (hunk.Removed.size() + hunk.Added.size());
    std::string text;
    text.reserve(size + size / 8);
    text += "{\n \"kvw_patch\": " + std::to_string(kPatchVersion) + ",\n";
    AppendList(text, "changed", Diff.Changed, ChangeJson, false);
    AppendList(text, "lines", Diff.Hunks, HunkJson, true);
    text += "}\n";
    return text;
}

namespace {
std::string Counted(const char* What, std::size_t Index) {
    return std::string(What) + " " + std::to_string(Index + 1);
}

// Change C of a patch; Place follows the reading, for a message.
TEntryChange ChangeOf(const json& Item, std::size_t C, std::string& Place) {
    Place = Counted("change", C);
    TEntryChange change;
    change.Entry = KeyOf(Item);
    change.OldLine = CountAt(Item, "old_line") - 1;
    change.NewLine = CountAt(Item, "new_line") - 1;
    const json& fields = ListAt(Item, "fields");
    for (std::size_t f = 0; f < fields.size(); ++f) {
        Place = Counted("change", C) + ", " + Counted("field", f);
        const json& field = fields[f];
        change.Fields.push_back({FieldRefOf(field), Bytes(field, "old"), Bytes(field, "new")});
    }
    Place = Counted("change", C);
    if (Item.contains("whole_line")) {
        const json& whole = ObjectAt(Item, "whole_line");
        change.WholeLine = true;
        change.OldText = LineBytes(whole, "old");
        change.NewText = LineBytes(whole, "new");
    } else if (Item.contains("old_text")) {
        change.OldText = LineBytes(Item, "old_text");
    }
    if (change.Fields.empty() && !change.WholeLine)
        throw EAtPlace("the change of " + Quote(change.Entry.Name) + " at old line " +
                       std::to_string(change.OldLine + 1) + " changes no field");
    return change;
}

// Step H of a patch.
TLineHunk HunkOf(const json& Item, std::size_t H, std::string& Place) {
    Place = Counted("step", H);
    TLineHunk hunk;
    hunk.OldLine = CountAt(Item, "old_line") - 1;
    if (!At(Item, "before").is_null())
        hunk.Before = LineOf(ObjectAt(Item, "before"));
    // Patches made before the line after a hunk was kept do not name it.
    hunk.AfterKnown = Item.contains("after");
    if (hunk.AfterKnown && !Item.at("after").is_null())
        hunk.After = LineOf(ObjectAt(Item, "after"));
    for (const char* key : {"removed", "added"}) {
        const json& lines = ListAt(Item, key);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            Place = Counted("step", H) + ", " + key + " " + Counted("line", l);
            (*key == 'r' ? hunk.Removed : hunk.Added).push_back(LineOf(lines[l]));
        }
    }
    Place = Counted("step", H);
    if (hunk.Removed.empty() && hunk.Added.empty())
        throw EAtPlace("the step at old line " + std::to_string(hunk.OldLine + 1) +
                       " removes and adds no line");
    return hunk;
}

std::string PlaceText(const std::string& Place, const std::string& What) {
    return "bad patch: " + (Place.empty() ? std::string() : Place + ": ") + What;
}

// The changes or the steps of a patch as they are read, each item made into its own as soon
// as it is read and then let go: a large patch is never held whole as JSON. The first
// item that is wrong is kept to be told, the reading going on to the end of the text.
template <typename TItem> struct TListReading {
    std::vector<TItem>& Items;
    TItem (*Of)(const json&, std::size_t, std::string&);
    std::size_t Count = 0;
    std::string Wrong; // the message for the first wrong item

    void Start() {
        // A key given twice keeps its last value, as the JSON reading keeps it.
        Items.clear();
        Count = 0;
        Wrong.clear();
    }
    void Take(const json& Item) {
        const std::size_t index = Count++;
        if (!Wrong.empty())
            return;
        std::string place;
        try {
            Items.push_back(Of(Item, index, place));
        } catch (const EAtPlace& error) {
            Wrong = PlaceText(place, error.what());
        } catch (const json::exception& error) {
            Wrong = PlaceText(place, JsonErrorText(error));
        }
    }
};
} // namespace

TEntryDiff PatchFromJson(std::string_view Text) {
    TEntryDiff diff;
    TListReading<TEntryChange> changes{diff.Changed, ChangeOf, 0, {}};
    TListReading<TLineHunk> steps{diff.Hunks, HunkOf, 0, {}};
    // The list being read (of the patch object's keys), and the key just read there.
    enum class TList { None, Changes, Steps } reading = TList::None;
    std::string key;
    const json::parser_callback_t follow = [&](int Depth, json::parse_event_t Event, json& Parsed) {
        using E = json::parse_event_t;
        if (Depth == 1 && Event == E::key) {
            key = Parsed.get<std::string>();
        } else if (Depth == 1 && Event == E::array_start) {
            reading = key == "changed" ? TList::Changes
                      : key == "lines" ? TList::Steps
                                       : TList::None;
            if (reading == TList::Changes)
                changes.Start();
            else if (reading == TList::Steps)
                steps.Start();
        } else if (Depth == 1 && Event == E::array_end) {
            reading = TList::None;
        } else if (Depth == 2 && reading != TList::None &&
                   (Event == E::object_end || Event == E::array_end || Event == E::value)) {
            if (reading == TList::Changes)
                changes.Take(Parsed);
            else
                steps.Take(Parsed);
            return false;
        }
        return true;
    };
    json patch;
    try {
        patch = json::parse(Text, follow);
    } catch (const json::parse_error& error) {
        // kvw diff's text, given for its JSON, is the usual mistake.
        const std::size_t first = Text.find_first_not_of(" \t\r\n");
        const bool looksJson = first != std::string_view::npos &&
                               (Text[first] == '{' || Text[first] == '[' || Text[first] == '"');
        throw EPatchFormat("bad patch: " + JsonErrorText(error) +
                           (looksJson ? std::string()
                                      : "; a patch is the JSON kvw diff --json writes, not "
                                        "the text kvw diff writes to be read"));
    }
    // Told in the order they are looked at: what the text is, then each list and its items.
    try {
        if (!patch.is_object() || patch.value("kvw_patch", 0) != kPatchVersion)
            throw EPatchFormat("bad patch: not a patch made by kvw diff --json");
        ListAt(patch, "changed");
        if (!changes.Wrong.empty())
            throw EPatchFormat(changes.Wrong);
        ListAt(patch, "lines");
        if (!steps.Wrong.empty())
            throw EPatchFormat(steps.Wrong);
    } catch (const EAtPlace& error) {
        throw EPatchFormat(PlaceText("", error.what()));
    } catch (const json::exception& error) {
        throw EPatchFormat(PlaceText("", JsonErrorText(error)));
    }
    return diff;
}

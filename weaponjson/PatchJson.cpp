/*
 * Writes an entry diff as JSON text and reads it back, with small helpers for the parts both sides
 * share: keys and lines. Writing turns line indexes from 0 into numbers from 1 and bytes into
 * UTF-8; reading undoes both and checks types, ranges and line breaks as it goes. Required members
 * are fetched with at(), so a missing one raises a library exception, which PatchFromJson turns
 * into EPatchFormat. A member added to the writer needs its counterpart in the reader.
 */
#include "PatchJson.h"

#include "Text1252.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

std::string Quote(std::string_view Text) {
    // Appended piece by piece: GCC 12 at -O3 misreads "\"" + ... as overlapping copies.
    std::string quoted(1, '"');
    quoted += Text;
    quoted += '"';
    return quoted;
}

// Written as "kvw_patch" and compared for equality when read, so raising it makes patches with the
// earlier number unreadable.
constexpr int kPatchVersion = 1;

// A value that is no string makes get throw a json exception, which PatchFromJson reports as
// EPatchFormat.
std::string Bytes(const json& Value) {
    auto bytes = BytesFromUtf8(Value.get<std::string>());
    if (!bytes)
        throw EPatchFormat("bad patch: text that is not Windows-1252 characters in UTF-8");
    return std::move(*bytes);
}

// One line of the file: a line break in it would make two when the file is saved.
std::string LineBytes(const json& Value) {
    std::string bytes = Bytes(Value);
    if (bytes.find_first_of("\r\n") != std::string::npos)
        throw EPatchFormat("bad patch: the line " + Quote(bytes) + " holds a line break");
    return bytes;
}

// A count from 1 under Key, named as the patch gives it when it is none.
int CountAt(const json& Object, const char* Key) {
    const json& value = Object.at(Key);
    // The type is tested first so that a string or 1.5 gets this message and not the library's.
    // The range is tested as long long before narrowing: 2147483648 is refused here instead of
    // turning into some other int.
    if (!value.is_number_integer() || value.get<long long>() < 1 ||
        value.get<long long>() > std::numeric_limits<int>::max())
        throw EPatchFormat(std::string("bad patch: ") + Key + " " + value.dump() +
                           " is not a number from 1 to " +
                           std::to_string(std::numeric_limits<int>::max()));
    return value.get<int>();
}

// The list under Key: anything else (an object, a string, null) would be read as fewer
// changes than the patch was made with.
const json& ListAt(const json& Object, const char* Key) {
    // The result refers into Object, so the parsed document must outlive any loop over it.
    const json& value = Object.at(Key);
    if (!value.is_array())
        throw EPatchFormat(std::string("bad patch: ") + Key + " is " + value.type_name() +
                           ", not a list");
    return value;
}

// The object under Key.
const json& ObjectAt(const json& Object, const char* Key) {
    const json& value = Object.at(Key);
    if (!value.is_object())
        throw EPatchFormat(std::string("bad patch: ") + Key + " is " + value.type_name() +
                           ", not an object");
    return value;
}

// "nth" is left out when it is 1, and KeyOf puts the 1 back; an Nth of 2 is written as "nth": 2.
ordered_json KeyJson(const TEntryKey& Key) {
    ordered_json key{{"list", EntryListName(Key.List)}, {"entry", Utf8From1252(Key.Name)}};
    if (Key.Nth != 1)
        key["nth"] = Key.Nth;
    return key;
}

// Reads just its own members, so it can be given a whole item of "changed", where the key sits
// beside "old_line" and "fields".
TEntryKey KeyOf(const json& Object) {
    const auto list = EntryListByName(Object.at("list").get<std::string>());
    if (!list)
        throw EPatchFormat("bad patch: unknown list " +
                           Quote(Object.at("list").get<std::string>()));
    const int nth = Object.contains("nth") ? CountAt(Object, "nth") : 1;
    return {*list, Bytes(Object.at("entry")), nth};
}

ordered_json LineJson(const TDiffLine& Line) {
    ordered_json line{{"line", Line.Line + 1}, {"text", Utf8From1252(Line.Text)}};
    if (Line.Entry)
        line["entry"] = KeyJson(*Line.Entry);
    return line;
}

// CountAt refuses 0, so the index here is never negative. Without "entry" the line belongs to no
// entry and Entry stays empty.
TDiffLine LineOf(const json& Object) {
    TDiffLine line{LineBytes(Object.at("text")), std::nullopt, CountAt(Object, "line") - 1};
    if (Object.contains("entry"))
        line.Entry = KeyOf(ObjectAt(Object, "entry"));
    return line;
}

// Takes the names PatchToJson writes with FieldRefName; one that does not parse stops the whole
// patch.
TFieldRef FieldRefOf(const json& Name) {
    const auto ref = ParseFieldRef(Name.get<std::string>());
    if (!ref)
        throw EPatchFormat("bad patch: unknown field " + Quote(Name.get<std::string>()));
    return *ref;
}
} // namespace

// ordered_json keeps members in the order they are added, so each change starts with its key and
// the text reads from top to bottom.
std::string PatchToJson(const TEntryDiff& Diff) {
    ordered_json changed = ordered_json::array();
    for (const TEntryChange& change : Diff.Changed) {
        ordered_json entry = KeyJson(change.Entry);
        entry["old_line"] = change.OldLine + 1;
        entry["new_line"] = change.NewLine + 1;
        ordered_json fields = ordered_json::array();
        for (const TFieldChange& field : change.Fields)
            fields.push_back({{"field", FieldRefName(field.Field)},
                              {"old", Utf8From1252(field.Old)},
                              {"new", Utf8From1252(field.New)}});
        entry["fields"] = std::move(fields);
        // Only a whole-line change carries its new text. Otherwise the fields tell what changes,
        // and "old_text" keeps the old line.
        if (change.WholeLine)
            entry["whole_line"] = {{"old", Utf8From1252(change.OldText)},
                                   {"new", Utf8From1252(change.NewText)}};
        else
            entry["old_text"] = Utf8From1252(change.OldText);
        changed.push_back(std::move(entry));
    }
    ordered_json lines = ordered_json::array();
    for (const TLineHunk& hunk : Diff.Hunks) {
        ordered_json removed = ordered_json::array();
        for (const auto& line : hunk.Removed)
            removed.push_back(LineJson(line));
        ordered_json added = ordered_json::array();
        for (const auto& line : hunk.Added)
            added.push_back(LineJson(line));
        // An empty ordered_json is null: it records that there is no line on that side, which the
        // reader tells apart from a member left out.
        lines.push_back({{"old_line", hunk.OldLine + 1},
                         {"before", hunk.Before ? LineJson(*hunk.Before) : ordered_json()},
                         {"after", hunk.After ? LineJson(*hunk.After) : ordered_json()},
                         {"removed", std::move(removed)},
                         {"added", std::move(added)}});
    }
    const ordered_json patch{
        {"kvw_patch", kPatchVersion}, {"changed", std::move(changed)}, {"lines", std::move(lines)}};
    // dump throws on strings that are not valid UTF-8, so entry names, values and line texts had
    // to go through Utf8From1252 first.
    return patch.dump(1) + "\n";
}

TEntryDiff PatchFromJson(std::string_view Text) {
    TEntryDiff diff;
    try {
        const json patch = json::parse(Text);
        // is_object comes first because value() throws on anything else. A missing "kvw_patch"
        // counts as 0, which is no version, and is refused.
        if (!patch.is_object() || patch.value("kvw_patch", 0) != kPatchVersion)
            throw EPatchFormat("bad patch: not a patch made by kvw diff --json");
        for (const json& item : ListAt(patch, "changed")) {
            TEntryChange change;
            change.Entry = KeyOf(item);
            change.OldLine = CountAt(item, "old_line") - 1;
            change.NewLine = CountAt(item, "new_line") - 1;
            // "fields" must be there even for a whole-line change, where the list may be empty.
            for (const json& field : ListAt(item, "fields"))
                change.Fields.push_back({FieldRefOf(field.at("field")), Bytes(field.at("old")),
                                         Bytes(field.at("new"))});
            // "whole_line" wins over "old_text" when both are given. With neither, the change is
            // still accepted and OldText is left unset.
            if (item.contains("whole_line")) {
                const json& whole = ObjectAt(item, "whole_line");
                change.WholeLine = true;
                change.OldText = LineBytes(whole.at("old"));
                change.NewText = LineBytes(whole.at("new"));
            } else if (item.contains("old_text")) {
                change.OldText = LineBytes(item.at("old_text"));
            }
            // A change with neither fields nor a whole line would do nothing, so it is refused,
            // with its old line counted from 1 again for the message.
            if (change.Fields.empty() && !change.WholeLine)
                throw EPatchFormat("bad patch: the change of " + Quote(change.Entry.Name) +
                                   " at old line " + std::to_string(change.OldLine + 1) +
                                   " changes no field");
            diff.Changed.push_back(std::move(change));
        }
        for (const json& item : ListAt(patch, "lines")) {
            TLineHunk hunk;
            hunk.OldLine = CountAt(item, "old_line") - 1;
            // "before" has to be present, if only as null: at() throws when it is missing.
            if (!item.at("before").is_null())
                hunk.Before = LineOf(ObjectAt(item, "before"));
            // Patches made before the line after a hunk was kept do not name it.
            hunk.AfterKnown = item.contains("after");
            // Three cases come out of this: no "after" leaves AfterKnown false, null gives true
            // with After empty, and an object gives true with the line.
            if (hunk.AfterKnown && !item.at("after").is_null())
                hunk.After = LineOf(ObjectAt(item, "after"));
            for (const json& line : ListAt(item, "removed"))
                hunk.Removed.push_back(LineOf(line));
            for (const json& line : ListAt(item, "added"))
                hunk.Added.push_back(LineOf(line));
            // One empty list is fine, as a pure insertion removes nothing and a pure removal adds
            // nothing; both empty is refused.
            if (hunk.Removed.empty() && hunk.Added.empty())
                throw EPatchFormat("bad patch: the step at old line " +
                                   std::to_string(hunk.OldLine + 1) + " removes and adds no line");
            diff.Hunks.push_back(std::move(hunk));
        }
    } catch (const json::exception& error) {
        // An EPatchFormat thrown above is no json::exception, so it passes this handler and keeps
        // its own wording.
        throw EPatchFormat(std::string("bad patch: ") + error.what());
    }
    return diff;
}

// export then import of any file the reader takes changes no byte, in CSV, JSON and xlsx:
// generated files full of what tables trip over (runs and duplicate lines, a name in both
// lists, comments, bytes 0x80 to 0xFF and controls, skill levels stored as names, hex flags
// and text that look like numbers in exponent form, numbers in odd spellings, CR, LF and
// CR LF mixed), exported as kvw export streams a file and imported as kvw import streams a
// table into the session of the file: no line changes, no value counts as reformatted, the
// session stays clean (so import saves nothing).
#include "EditSession.h"
#include "EntryTable.h"
#include "InputStream.h"
#include "KvwTestFiles.h"
#include "RecordLayout.h"
#include "TableExport.h"
#include "Xlsx.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <fstream>
#include <sstream>

namespace {
using namespace kvwtest;
namespace gen = rc::gen;

// Hex flags and text that read as numbers in exponent form.
rc::Gen<std::string> Flags() {
    return gen::element<std::string>("3E03", "5E2", "3E004", "0E10", "1e5", "0110", "1A03", "F",
                                     "00000", "10F21", "011");
}

// Skill levels: codes, names stored as text, names in another case.
rc::Gen<std::string> Skill() {
    return gen::element<std::string>("0", "3", "7", "PRO", "POOR", "STD", "PRO2", "pro");
}

// One field's bytes: never a blank or a line break, which would end it.
rc::Gen<std::string> Value() {
    return gen::weightedOneOf<std::string>({
        {4, gen::element<std::string>("25.0", "1", "0", "-1", "0.05", "300", "12.5")},
        // Numbers as a file may spell them; a spreadsheet writes most of them another way.
        {3, gen::element<std::string>("+1.50", "-0", ".5", "5.", "007", "1e3", "1E+02", "1,000",
                                      "0x1F", "1.2.3", "12345678901234567890", "-.0", "1e")},
        {3, Flags()},
        {2, Skill()},
        {1, gen::element<std::string>("TRUE", "false", "$", "\xA3", "\xC2\xA3", "_x0041_", "a#b",
                                      "%", "=1+1", "\"q\"", "a,b")},
        // Any other bytes but blanks and breaks: 0x80 to 0xFF, NUL and other controls.
        {2, gen::container<std::string>(gen::oneOf(
                gen::element<char>('A', 'z', '9', '.', ',', '"', '\0', '\x01', '\x1F', '\x7F'),
                gen::map(gen::inRange(0x80, 0x100),
                         [](int Byte) { return static_cast<char>(Byte); })))},
    });
}

rc::Gen<std::string> Blank() {
    return gen::weightedOneOf<std::string>({{6, gen::just(std::string(" "))},
                                            {1, gen::just(std::string("  "))},
                                            {1, gen::just(std::string("\t"))},
                                            {1, gen::just(std::string(" \t "))}});
}

// A few names, so that runs, repeats and a name in both lists come up.
rc::Gen<std::string> Name() {
    return gen::element<std::string>("SIDEARM", "SIDEARM", "SPITTER", "CUCHILLO\xE9", "1E2", "007",
                                     "1,000", "D\x80\xFF");
}

rc::Gen<std::string> EntryLine() {
    return gen::exec([] {
        const bool gunAiming =
            *gen::weightedOneOf<bool>({{3, gen::just(false)}, {1, gen::just(true)}});
        std::string line;
        if (*gen::weightedOneOf<bool>({{9, gen::just(false)}, {1, gen::just(true)}}))
            line += *Blank(); // every field one place further on
        // Appended piece by piece: GCC 12 misreads "x" + a string as overlapping copies.
        line += gunAiming ? std::string("%")
                          : *gen::element<std::string>("$", "$", "\xA3", "\xC2\xA3", "X");
        line += *Blank();
        line += *Name();
        const std::string type = *gen::element<std::string>("MELEE", "PROJECTILE", "INSTANT_HIT",
                                                            "USE", "melee", "LASER");
        if (!gunAiming) {
            line += *Blank();
            line += type;
        }
        // Around a layout's count of fields, too few and too many included; skill levels
        // and flags where the layout has them, most of the time.
        const TRecordLayout& layout =
            gunAiming ? LayoutOf(TLayoutKind::GunAiming) : WeaponLayoutFor(type);
        const int first = gunAiming ? 3 : 4;
        const int fields = *gen::weightedOneOf<int>(
            {{3, gen::just(layout.FieldCount() - first + 1)}, {1, gen::inRange(0, 34)}});
        for (int number = first; number < first + fields; ++number) {
            line += *Blank();
            if (number == layout.FieldNumber(TRecordField::SkillLevel))
                line += *gen::weightedOneOf<std::string>({{2, Skill()}, {1, Value()}});
            else if (number == layout.FieldNumber(TRecordField::Flags))
                line += *gen::weightedOneOf<std::string>({{2, Flags()}, {1, Value()}});
            else
                line += *Value();
        }
        if (*gen::weightedOneOf<bool>({{9, gen::just(false)}, {1, gen::just(true)}}))
            line += *Blank(); // a blank at the end
        return line;
    });
}

rc::Gen<std::string> OtherLine() {
    return gen::element<std::string>("# a comment \x80\xFF", std::string("#\0NUL", 5), "", " ", "$",
                                     "%", "JUSTONEWORD", "$ # not an entry");
}

// The text of a file: lines with mixed breaks, an end marker in most, lines after it.
rc::Gen<std::string> WeaponFile() {
    return gen::exec([] {
        std::vector<std::string> lines = *gen::container<std::vector<std::string>>(
            gen::weightedOneOf<std::string>({{5, EntryLine()}, {1, OtherLine()}}));
        // Repeated lines: the same bytes twice, a run of one name.
        const int copies = lines.empty() ? 0 : *gen::inRange(0, 4);
        for (int i = 0; i < copies; ++i) {
            const std::size_t from = *gen::inRange<std::size_t>(0, lines.size());
            const std::size_t to = *gen::inRange<std::size_t>(0, lines.size() + 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(to), lines[from]);
        }
        if (*gen::weightedOneOf<bool>({{6, gen::just(true)}, {1, gen::just(false)}})) {
            const std::size_t at = *gen::inRange<std::size_t>(0, lines.size() + 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         *gen::element<std::string>("ENDWEAPONDATA", "endweapondata"));
        }
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            const bool last = i + 1 == lines.size();
            if (!last || *gen::arbitrary<bool>())
                text += *gen::element<std::string>("\r\n", "\r\n", "\n", "\r");
        }
        return text;
    });
}

std::string Streamed(const std::string& Path, const std::string& Format) {
    std::ostringstream out;
    if (Format == "csv")
        ExportCsv(EntriesOfFile(Path), out, true);
    else
        ExportJson(EntriesOfFile(Path), out);
    return out.str();
}

RC_GTEST_PROP(TableRoundTrip, AnUntouchedTableChangesNoByte, ()) {
    const std::string text = *WeaponFile();
    const TTempDir dir;
    const std::string file = (dir / "weapon.dat").string();
    const std::string table = (dir / "table").string();
    WriteBytes(file, text);
    TEditSession session;
    session.Load(file);
    const std::vector<std::string> before = session.Lines().Lines();
    RC_TAG(ExportCsv(session.Lines()).size() > 400, ListAllEntries(session.Lines()).size());

    std::vector<std::string> formats{"csv", "json"};
    if (XlsxAvailable())
        formats.push_back("xlsx");
    for (const std::string& format : formats) {
        RC_LOG() << format << "\n";
        if (format == "xlsx") {
            TXlsxWriter writer(table, TableHeader());
            VisitTableRows(EntriesOfFile(file), [&writer](const std::vector<std::string>& Cells) {
                writer.AddRow(Cells);
            });
            writer.Finish();
        } else {
            WriteBytes(table, Streamed(file, format));
        }
        TInputStream input(table);
        const TImportResult result = ImportTable(session, input);
        RC_ASSERT(result.Changed == 0);
        RC_ASSERT(result.Kept == 0);
        RC_ASSERT(session.Lines().Lines() == before);
        RC_ASSERT(session.IsClean());
    }
    RC_ASSERT(ReadBytes(file) == text);
}
} // namespace

#include "Kvw.h"

#include "Document.h"
#include "EntryTable.h"
#include "KvVersion.h"
#include "OutputBuffer.h"

#include <CLI/CLI.hpp>

namespace {
constexpr const char* kFooter =
    R"(Fields go by meaning (name, fire_type, target_range, weapon_range, model_id,
model_id2, weapon_slot, base_combo, num_combos, stealth_animation, animation_group,
ammo_clip, damage, fire_offset_x, fire_offset_y, fire_offset_z, skill_level,
skill_level_to_get, accuracy, move_speed, loop_start, loop_end, loop_fire, loop2_start,
loop2_end, loop2_fire, breakout_time, flags, speed, radius, life_span, spread, aim_x,
aim_y, duck_x, duck_y, reload_a, reload_b, crouch_reload_a, crouch_reload_b), "marker"
for field 1, or by number. A meaning is looked up in the layout the fire type selects.
skill_level takes a code 0 to 3 or its name POOR, STD, PRO, PRO2 (stored as the code).

Tables and patches are UTF-8: every byte of the file is read as the Windows-1252
character it stands for (the undefined 0x81 0x8D 0x8F 0x90 0x9D as the C1 controls of
the same value), and written back as that byte.

Exit codes: 0 done; 1 the files differ (diff), findings (check), conflicts (patch,
merge, import); 2 an error (one line on stderr, nothing written). merge-file exits as
git merge-file does: the number of conflicts (127 at most), 255 for an error.)";
} // namespace

namespace {
// The exit code of an error: merge-file's is git's.
int ErrorExit(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "merge-file" ? kExitMergeFileError : kExitError;
}

int RunCommand(int argc, char** argv, std::ostream& Out, std::ostream& Err, bool OutShowsUtf8) {
    const int errorExit = ErrorExit(argc, argv);
    TRun run{Out, Err};
    run.OutShowsUtf8 = OutShowsUtf8;
    CLI::App app{"kvw: reads, changes, compares and checks weapon files from the command line",
                 "kvw"};
    app.footer(kFooter);
    app.require_subcommand(1);
    // Answered before the missing subcommand is noticed, as --help is.
    app.set_version_flag("--version", std::string("kvw ") + kKvVersion);
    // Options are -o and --format on every system: a path such as /data/weapon.dat stays a
    // path on Windows too.
    app.allow_windows_style_options(false);
    AddReadCommands(app, run);
    AddEditCommands(app, run);
    AddTableCommands(app, run);
    AddDiffCommands(app, run);
    AddMergeCommands(app, run);
    AddCheckCommand(app, run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error, Out, Err);
        Err << "kvw: " << Printable(error.what()) << "\n";
        return errorExit;
    } catch (const ETableProblems& problems) {
        for (const std::string& problem : problems.Shown())
            Err << "kvw: " << Printable(problem) << "\n";
        if (const int more = problems.Count() - static_cast<int>(problems.Shown().size()); more > 0)
            Err << "kvw: bad table: " << more << " more problem" << (more == 1 ? "" : "s")
                << " not shown\n";
        return errorExit;
    } catch (const std::exception& error) {
        // EKvw, EFieldEdit and the core's file errors all say what went wrong in one line,
        // which a value they echo must not break.
        Err << "kvw: " << Printable(error.what()) << "\n";
        return errorExit;
    }
    return run.Exit;
}
} // namespace

int RunKvw(int argc, char** argv, std::ostream& Out, std::ostream& Err, bool OutShowsUtf8) {
    const int exit = RunCommand(argc, argv, Out, Err, OutShowsUtf8);
    const int errorExit = ErrorExit(argc, argv);
    // Every command ends here: output that did not all reach its file fails the run, whatever
    // the command found. A run that already failed has said why.
    if (!Out.flush() && exit != errorExit) {
        Err << "kvw: " << OutputFailure(Out) << "\n";
        return errorExit;
    }
    return !Out ? errorExit : exit;
}

// Carrying a patch made by kvw diff --json onto the table's document.
#include "TableWindow.h"

#include "PatchJson.h"

#include <QFile>

namespace {
// The patch at Path; throws with the reason when it cannot be read or is not a patch.
TEntryDiff ReadPatch(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file " + Path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read file " + Path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return PatchFromJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
} // namespace

bool TTableWindow::ApplyPatch(const QString& Path) {
    try {
        TEntryDiff patch = ReadPatch(Path);
        LineList carried = FDocument.Lines();
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(carried, patch, false);
        if (!conflicts.empty()) {
            const auto values = FQuestions->SettleConflicts(this, conflicts);
            if (!values)
                return false;
            std::size_t next = 0;
            for (const TPatchConflict& conflict : conflicts)
                if (conflict.Field && next < values->size())
                    patch = SettleConflict(std::move(patch), *conflict.Field, (*values)[next++]);
            // What cannot be placed was shown with the conflicts and is left out.
            carried = FDocument.Lines();
            ApplyEntryDiff(carried, patch, true);
        }
        if (carried.Lines() == FDocument.Lines().Lines()) {
            FQuestions->TellError(this, QStringLiteral("The patch changes nothing here."));
            return false;
        }
        FDocument.ReplaceAll(carried);
    } catch (const std::exception& error) {
        // An unreadable patch, or a value the value rules refuse (naming the entry and field).
        FQuestions->TellError(this, QStringLiteral("Nothing was changed: ") +
                                        QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

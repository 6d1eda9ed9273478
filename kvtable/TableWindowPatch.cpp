// Carrying a patch made by kvw diff --json onto the table's document.
#include "TableWindow.h"

#include "Cp1252.h"
#include "PatchApplication.h"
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
    if (!TakeTypedValue())
        return false;
    try {
        TEntryDiff patch = ReadPatch(Path);
        TCarriedPatch carried = CarryPatch(FDocument.Lines(), patch);
        if (!carried.Conflicts.empty()) {
            const auto values = FQuestions->SettleConflicts(this, carried.Conflicts);
            if (!values)
                return false;
            const std::vector<TPatchConflict> settled = std::move(carried.Conflicts);
            carried = CarrySettledPatch(FDocument.Lines(), std::move(patch), settled, *values);
        }
        // What the settled patch still could not carry over is said, never dropped unseen;
        // the words quote the file's lines.
        const QString leftOut =
            carried.Conflicts.empty()
                ? QString()
                : QStringLiteral("\n") + FromCp1252(ConflictWords(carried.Conflicts));
        if (!carried.Changed) {
            FQuestions->TellError(
                this, QStringLiteral("The patch changes nothing here.") +
                          (leftOut.isEmpty() ? QString() : QStringLiteral(" Left out:") + leftOut));
            return false;
        }
        FDocument.ReplaceAll(carried.Lines);
        if (!leftOut.isEmpty())
            FQuestions->TellError(
                this,
                QStringLiteral("The patch was carried over without these changes:") + leftOut);
    } catch (const std::exception& error) {
        // An unreadable patch, or a value the value rules refuse (naming the entry and field).
        FQuestions->TellError(this, QStringLiteral("Nothing was changed: ") + ErrorText(error));
        return false;
    }
    return true;
}

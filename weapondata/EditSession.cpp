/*
 * Holds a text as lines together with its path, file stamp and undo history. Replace and
 * ReplaceAll turn an edit into a THistoryStep for Commit, which checks it, drops undone steps and
 * applies it through Forward; Undo and Redo replay stored steps through Backward and Forward. Both
 * directions change the lines through Splice. FDone counts the applied steps, so it divides those
 * to undo from those to redo.
 */
#include "EditSession.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

void TEditSession::Reset() {
    FSteps.clear();
    FDone = 0;
    FCleanAt = 0;
}

TFileStamp TEditSession::Load(const std::string& Path) {
    // Loading into a local first means a load that throws leaves the session's lines, path and
    // history as they were.
    LineList loaded;
    const TFileStamp stamp = loaded.LoadFromFile(Path);
    FLines = std::move(loaded);
    FPath = Path;
    FStamp = stamp;
    Reset();
    return stamp;
}

void TEditSession::Open(std::string_view Text, const std::string& Path) {
    FLines.SetText(Text);
    FPath = Path;
    FStamp = {};
    Reset();
}

TFileStamp TEditSession::SaveTo(const std::string& Path, const TFileStamp* Unchanged) {
    const TFileStamp written = FLines.SaveToFile(Path, Unchanged);
    // A copy written to another path leaves the stamp and the clean point alone.
    if (Path == FPath) {
        FStamp = written;
        MarkClean();
    }
    return written;
}

void TEditSession::Close() {
    FLines.Clear();
    FPath.clear();
    FStamp = {};
    Reset();
}

THistoryStep THistoryStep::OneLine(int Line, std::string Old, std::string New) {
    return {{{Line, {std::move(Old)}, {std::move(New)}}}};
}

bool THistoryStep::Restructures() const {
    return std::any_of(Spans.begin(), Spans.end(),
                       [](const TLineSpan& Span) { return Span.Old.size() != Span.New.size(); });
}

std::vector<int> THistoryStep::LinesAfter() const {
    std::vector<int> lines;
    int shift = 0;
    for (const TLineSpan& span : Spans) {
        const std::size_t replaced = std::min(span.Old.size(), span.New.size());
        for (std::size_t i = 0; i < replaced; ++i)
            lines.push_back(span.Line + shift + static_cast<int>(i));
        shift += static_cast<int>(span.New.size()) - static_cast<int>(span.Old.size());
    }
    return lines;
}

TFileStamp TEditSession::SaveAs(const std::string& Path) {
    const TFileStamp written = FLines.SaveToFile(Path);
    FPath = Path;
    FStamp = written;
    MarkClean();
    return written;
}

bool TEditSession::Replace(int Line, std::string Bytes) {
    if (FLines.Get(Line) == Bytes)
        return false;
    return Commit(THistoryStep::OneLine(Line, FLines.Get(Line), std::move(Bytes)));
}

// The checks come before any change, so a step they refuse leaves lines and history untouched.
// Returns false, recording nothing, when no span changes anything.
bool TEditSession::Commit(THistoryStep Step) {
    std::erase_if(Step.Spans, [](const TLineSpan& Span) { return Span.Old == Span.New; });
    if (Step.Spans.empty())
        return false;
    int from = 0;
    int last = -1;
    for (const TLineSpan& span : Step.Spans) {
        const auto end = static_cast<std::size_t>(span.Line) + span.Old.size();
        // An insertion has an empty Old, so its end equals its own line and from does not move
        // past it; last catches a second span there.
        if (span.Line < from || span.Line == last || end > static_cast<std::size_t>(FLines.Count()))
            throw std::logic_error("a step's spans must be in order, apart, within the lines");
        for (std::size_t i = 0; i < span.Old.size(); ++i)
            if (FLines.Get(span.Line + static_cast<int>(i)) != span.Old[i])
                throw std::logic_error("a step must change the lines as they are");
        from = static_cast<int>(end);
        last = span.Line;
    }
    FSteps.resize(static_cast<std::size_t>(FDone));
    // A clean point among the dropped steps can no longer be reached.
    if (FCleanAt > FDone)
        FCleanAt = -1;
    FSteps.push_back(std::move(Step));
    Forward(FSteps[static_cast<std::size_t>(FDone++)]);
    return true;
}

bool TEditSession::ReplaceAll(const std::vector<std::string>& Lines) {
    const std::vector<std::string>& now = FLines.Lines();
    std::size_t head = 0;
    while (head < now.size() && head < Lines.size() && now[head] == Lines[head])
        ++head;
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < Lines.size() - head &&
           now[now.size() - 1 - tail] == Lines[Lines.size() - 1 - tail])
        ++tail;
    THistoryStep step;
    if (now.size() == Lines.size()) {
        // Lines changed in place are steps of one line each: undo shows each as changed.
        for (std::size_t i = head; i < now.size() - tail; ++i)
            if (now[i] != Lines[i])
                step.Spans.push_back({static_cast<int>(i), {now[i]}, {Lines[i]}});
    } else {
        step.Spans.push_back({static_cast<int>(head),
                              {now.begin() + static_cast<std::ptrdiff_t>(head),
                               now.end() - static_cast<std::ptrdiff_t>(tail)},
                              {Lines.begin() + static_cast<std::ptrdiff_t>(head),
                               Lines.end() - static_cast<std::ptrdiff_t>(tail)}});
    }
    return Commit(std::move(step));
}

void TEditSession::Splice(int At, const std::vector<std::string>& Drop,
                          const std::vector<std::string>& Take) {
    const std::size_t kept = std::min(Drop.size(), Take.size());
    for (std::size_t i = 0; i < kept; ++i)
        FLines.Put(At + static_cast<int>(i), Take[i]);
    // Lines below move up with each delete, so the index stays put: three dropped for one taken
    // means one Put, then two deletes at At + 1.
    for (std::size_t i = kept; i < Drop.size(); ++i)
        FLines.Delete(At + static_cast<int>(kept));
    for (std::size_t i = kept; i < Take.size(); ++i)
        FLines.Insert(At + static_cast<int>(i), Take[i]);
}

int TEditSession::Forward(const THistoryStep& Step) {
    // Line numbers refer to the text before the step; working from the last span back keeps the
    // earlier ones valid.
    for (std::size_t k = Step.Spans.size(); k-- > 0;)
        Splice(Step.Spans[k].Line, Step.Spans[k].Old, Step.Spans[k].New);
    return Step.Spans.front().Line;
}

int TEditSession::Backward(const THistoryStep& Step) {
    // Each span stands where the spans before it have moved it; the last goes first, so
    // that none moves another.
    std::vector<int> at;
    int shift = 0;
    for (const TLineSpan& span : Step.Spans) {
        at.push_back(span.Line + shift);
        shift += static_cast<int>(span.New.size()) - static_cast<int>(span.Old.size());
    }
    for (std::size_t k = Step.Spans.size(); k-- > 0;)
        Splice(at[k], Step.Spans[k].New, Step.Spans[k].Old);
    return at.front();
}

int TEditSession::Undo() {
    if (!CanUndo())
        throw std::logic_error("nothing to undo");
    // The undone step stays in the list for Redo until a Commit or Reset removes it.
    return Backward(FSteps[static_cast<std::size_t>(--FDone)]);
}

int TEditSession::Redo() {
    if (!CanRedo())
        throw std::logic_error("nothing to redo");
    return Forward(FSteps[static_cast<std::size_t>(FDone++)]);
}

#pragma once

#include "FileQuestions.h"

#include <QStringList>

#include <deque>
#include <optional>

// The file commands' questions and dialogs answered as a test scripts them.

// Answers the file dialogs from a queue, as a user would; nullopt cancels.
class TScriptedDialogs : public TFileDialogs {
public:
    std::deque<std::optional<QString>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    int OpenAsked = 0;
    int SaveAsked = 0;

    std::optional<QString> AskOpenPath(QWidget*) override { return Next(OpenAnswers, OpenAsked); }
    std::optional<QString> AskSavePath(QWidget*) override { return Next(SaveAnswers, SaveAsked); }

private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& Answers, int& Asked) {
        ++Asked;
        std::optional<QString> answer;
        if (!Answers.empty()) {
            answer.swap(Answers.front());
            Answers.pop_front();
        }
        return answer;
    }
};

// Answers the question about unsaved changes from a queue; with none queued it cancels,
// which a test that expects no question sees through Asked.
class TScriptedQuestions : public TFileQuestions {
public:
    std::deque<TUnsavedAnswer> Answers;
    int Asked = 0;

    TUnsavedAnswer AskSaveChanges(QWidget*) override {
        ++Asked;
        if (Answers.empty())
            return TUnsavedAnswer::Cancel;
        const TUnsavedAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    // The question about a file changed on disk, answered and counted the same way.
    std::deque<TDiskChangeAnswer> DiskAnswers;
    int DiskAsked = 0;

    // Warnings told, in order.
    QStringList Warnings;
    void TellWarning(QWidget*, const QString& Text) override { Warnings << Text; }

    // A reload's conflicts: the values to answer with (nullopt cancels), and the conflicts
    // each time asked about.
    std::optional<std::vector<std::string>> ReloadValues;
    std::vector<std::vector<TPatchConflict>> ReloadConflicts;
    std::optional<std::vector<std::string>>
    SettleReloadConflicts(QWidget*, const std::vector<TPatchConflict>& Conflicts) override {
        ReloadConflicts.push_back(Conflicts);
        return ReloadValues;
    }

    TDiskChangeAnswer AskDiskChanged(QWidget*) override {
        ++DiskAsked;
        if (DiskAnswers.empty())
            return TDiskChangeAnswer::Cancel;
        const TDiskChangeAnswer answer = DiskAnswers.front();
        DiskAnswers.pop_front();
        return answer;
    }
};

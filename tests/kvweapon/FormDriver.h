#pragma once

#include "AboutPage.h"
#include "AnimationPage.h"
#include "FlagsPage.h"
#include "FormChild.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"
#include "ScriptedAnswers.h"
#include "WeaponDocument.h"
#include "kvweapon.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <optional>

struct TReportedError {
    QString Title;
    QString Message;
};

// A fixture file of tests/data/kvweapon.
inline QString DataPath(const QString& Name) {
    return QStringLiteral(KV_TEST_DATA_DIR "/kvweapon/") + Name;
}

// Types Text over what Edit holds, as a user would.
inline void SetEdit(QLineEdit* Edit, const QString& Text) {
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
}

// A shown form with scripted dialogs and recorded errors, and a scratch folder.
class TFormDriver {
public:
    explicit TFormDriver(bool Show = true) : Form(std::make_unique<TVoVodariZoForm>()) {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        Form->SetFileDialogs(std::move(dialogs));
        auto questions = std::make_unique<TScriptedQuestions>();
        Questions = questions.get();
        Form->SetQuestions(std::move(questions));
        Form->SetErrorSink([this](const QString& Title, const QString& Message) {
            Errors.push_back({Title, Message});
        });
        if (Show)
            Form->show();
    }

    // Copies a fixture of tests/data/kvweapon into the scratch folder.
    QString CopyFixture(const QString& Name, const QString& As = {}) const {
        const QString target = Scratch.filePath(As.isEmpty() ? Name : As);
        QFile::remove(target);
        QFile::copy(DataPath(Name), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    void Load(const QString& Path) {
        Dialogs->OpenAnswers.push_back(Path);
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
    }
    void Save() { QTest::mouseClick(SaveButton(*Form), Qt::LeftButton); }
    void SaveAs(const std::optional<QString>& Path) {
        Dialogs->SaveAnswers.push_back(Path);
        QTest::mouseClick(SaveAsButton(*Form), Qt::LeftButton);
    }
    // The user opens an entry list (the commit runs before the list shows).
    static void OpenList(TEntryComboBox* Box) { emit Box->dropDown(); }
    // The user picks an entry without opening the list (keyboard or wheel).
    static void Pick(TEntryComboBox* Box, int Index) {
        Box->setCurrentIndex(Index);
        emit Box->activated(Index);
    }
    static QStringList Items(const QComboBox* Box) {
        QStringList items;
        for (int i = 0; i < Box->count(); ++i)
            items << Box->itemText(i);
        return items;
    }
    static QByteArray Bytes(const QString& Path) {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Status() const { return StatusBar(*Form)->currentMessage(); }
    // The caption the window shows, with the unsaved-changes mark resolved.
    QString Caption() const {
        return Form->windowHandle() ? Form->windowHandle()->title() : QString();
    }
    // Keys pressed where the keyboard focus is, as the user presses them.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Form.get(), Key, Modifiers);
    }
    // Files dragged onto the window and let go; false when the window refused the drag.
    bool Drop(const QList<QUrl>& Files) const {
        QMimeData data;
        data.setUrls(Files);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &drop);
        return true;
    }
    // Window shortcuts need the window active.
    bool Activate() const {
        Form->activateWindow();
        return QTest::qWaitForWindowActive(Form.get());
    }

    std::unique_ptr<TVoVodariZoForm> Form;
    TScriptedDialogs* Dialogs{};
    TScriptedQuestions* Questions{};
    std::vector<TReportedError> Errors;
    QTemporaryDir ScratchDir;
    QDir Scratch{ScratchDir.path()};
};

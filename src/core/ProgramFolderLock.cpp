#include "core/ProgramFolderLock.h"

#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "words/Words.generated.h"

#include <QDir>
#include <QLoggingCategory>
#include <cstdio>

Q_LOGGING_CATEGORY(lcProgramFolderLock, "zorvak.core.programfolderlock")

namespace {

// Each answer is about the lock the question named; one that names someone
// else by then is asked about again, a few times at most.
constexpr int MaxQuestions = 3;

bool AsksToTakeOver(FolderLock::State state) {
    return state == FolderLock::State::OtherMachine || state == FolderLock::State::Unreadable;
}

// A computer's name as the question shows it. It comes from a file anyone
// on the share could have written: only what a host name is made of is kept
// (anything else shows as '?', which also keeps the box's text plain), at
// most the length of a host name. It is one word: no line break at its
// hyphens (a word joiner after each).
QString ShownHost(const QString& host) {
    constexpr qsizetype HostNameCap = 255;
    if (host.isEmpty()) return QStringLiteral("?");
    QString out;
    for (const QChar c : host.left(HostNameCap)) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'_')
            out += c;
        else if (c == u'-')
            out += QStringLiteral("-\u2060");
        else
            out += u'?';
    }
    return out;
}

} // namespace

QString LockTakenText(const QDateTime& taken) {
    return taken.isValid() ? taken.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                           : QStringLiteral("?");
}

QString TakeOverQuestion(FolderLock::State state, const std::optional<FolderLock::Holder>& holder,
                         const QString& folder) {
    if (state == FolderLock::State::OtherMachine && holder)
        return W::ProgramFolderLockedElsewhere().arg(folder, ShownHost(holder->Host),
                                                     QString::number(holder->Pid),
                                                     LockTakenText(holder->Taken));
    return W::ProgramFolderLockUnreadable().arg(folder, QLatin1String(FolderLock::FileName));
}

bool TakeProgramFolder() {
    const QString folder = QDir::toNativeSeparators(Folders::ProgramFolder());
    bool held = FolderLock::Take();
    for (int asked = 0; !held; ++asked) {
        const FolderLock::State state = FolderLock::LastState();
        if (state == FolderLock::State::CannotMake) {
            qCWarning(lcProgramFolderLock)
                << "no lock can be made on the program folder; starting without it:" << folder;
            return true;
        }
        if (!AsksToTakeOver(state) || asked == MaxQuestions) {
            const QString text = W::ProgramFolderInUse().arg(folder);
            std::fprintf(stderr, "zorvak: %s\n", qPrintable(text));
            Dialogs::ShowMessage(text);
            return false;
        }
        const QString question = TakeOverQuestion(state, FolderLock::LastHolder(), folder);
        if (Dialogs::MessageDlg(question, Dialogs::MsgType::Confirmation,
                                Dialogs::mbYes | Dialogs::mbNo) != Dialogs::Result::Yes) {
            qCInfo(lcProgramFolderLock) << "the program folder's lock was left to its holder";
            return false;
        }
        held = FolderLock::TakeOver();
    }
    return true;
}

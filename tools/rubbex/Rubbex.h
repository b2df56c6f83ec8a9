#pragma once
// Rubbex empties the desktop's trash of every volume. The owner window given with /W= owns its
// boxes; the message level /S= decides which of them appear.
#include <QString>
#include <QStringList>

#include "platform/TrashEmptier.h"

enum class RubbexIcon { None, Exclamation, Error };

// What Rubbex needs of the desktop: boxes, the confirmation, the progress window and the sound.
class RubbexDesktop {
  public:
    virtual ~RubbexDesktop() = default;
    virtual bool IsWindow(qint64 handle) = 0;
    virtual void ShowBox(qint64 owner, const QString& text, RubbexIcon icon) = 0;
    // Asks before anything is deleted for good; true to go on.
    virtual bool ConfirmEmpty(qint64 owner, int items) = 0;
    // Empties the trash, with a progress window owned by `owner` when `showProgress`.
    virtual TrashEmptier::Outcome RunEmpty(qint64 owner, bool showProgress,
                                           TrashEmptier& emptier) = 0;
    // Tells which entries stayed and why.
    virtual void ReportFailures(qint64 owner, const QStringList& failures) = 0;
    virtual void PlayEmptySound() = 0;
};

class Rubbex {
  public:
    static inline const QString Title = QStringLiteral("Rubbex");
    static inline const QString Succeeded = QStringLiteral("ごみ箱を空にするが成功。");
    static inline const QString Failed = QStringLiteral("ごみ箱を空にするが失敗。");

    Rubbex(RubbexDesktop& desktop, TrashEmptier& emptier, QString exeName);
    // The whole run; the exit code is always 0 (the result is shown, not returned).
    int Run(const QStringList& arguments);

    static QString UsageText(const QString& exeName);

  private:
    void Empty(qint64 owner, int level);

    RubbexDesktop& desktop_;
    TrashEmptier& emptier_;
    QString exeName_;
};

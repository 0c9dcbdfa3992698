#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace mhs {

// Every dialog the main window and its helpers ask goes through here, so that tests can
// answer them. QtDialogs shows the real ones.
class Dialogs
{
public:
    virtual ~Dialogs();

    // The chosen existing file; empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &directory,
                                 const QString &filter) = 0;
    // The chosen file name (an existing file only after the user agreed to replace it);
    // empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    // The chosen directory; empty when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption) = 0;
    // Lets the user change `font`; true when confirmed. `onApply` runs on Apply with the
    // font then chosen, the dialog staying open.
    virtual bool chooseFont(QWidget *parent, QFont &font,
                            const std::function<void(const QFont &)> &onApply) = 0;
    // The general error message box: true to go on, false to end the program.
    virtual bool showError(QWidget *parent, const QString &message) = 0;

    // The question before a save that writes characters as "?": the three answers' captions
    // are given in the interface language.
    enum class LossySaveAnswer { SaveAnyway, ShowFirst, Cancel };
    struct LossySaveQuestion
    {
        QString message;
        QString saveAnyway;
        QString showFirst;
        QString cancel;
    };
    virtual LossySaveAnswer askLossySave(QWidget *parent, const LossySaveQuestion &question) = 0;
};

} // namespace mhs

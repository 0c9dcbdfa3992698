#pragma once

#include "dialogs.h"

namespace mhs {

// The platform's file dialogs and Qt's message boxes and font dialog.
class QtDialogs : public Dialogs
{
public:
    QString openFileName(QWidget *parent, const QString &directory, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &directory, const QString &filter,
                         const QString &defaultSuffix) override;
    QString existingDirectory(QWidget *parent, const QString &caption) override;
    bool chooseFont(QWidget *parent, QFont &font,
                    const std::function<void(const QFont &)> &onApply) override;
    bool showError(QWidget *parent, const QString &message, const QString &goOn,
                   const QString &quit) override;
    void showMessage(QWidget *parent, const QString &message) override;
};

} // namespace mhs

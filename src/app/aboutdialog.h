#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace mhs {

// The About dialog: the application's title, version, author line, licence and icon on one
// page, the credits for the artwork on another. Modal; it keeps its page between openings.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The word that begins the version line, in the current interface language.
    void setVersionWord(const QString &word) { m_versionWord = word; }
    const QString &versionWord() const { return m_versionWord; }

    // Run on every opening: title, version line and picture are set afresh.
    void showTexts();

    // The credits text; it names the sources of the icons the program shows.
    static QString creditsText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_versionWord = QStringLiteral("Version");

    QTabWidget *PageControl = nullptr;
    QWidget *AboutSheet = nullptr;
    QLabel *TitleLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *AuthorLabel = nullptr;
    QLabel *LicenseLabel = nullptr;
    QLabel *AppImage = nullptr;
    QWidget *CreditsSheet = nullptr;
    QPlainTextEdit *CreditsMemo = nullptr;
    QPushButton *BitBtn1 = nullptr;
};

} // namespace mhs

#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mhs {

// The whole text of one string, on as many lines as it has, for reading and editing a text
// too long for its cell. OK takes the edited text, Cancel leaves the string as it was.
class StringTextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StringTextDialog(QWidget *parent = nullptr);

    // The text shown; text() gives back exactly these characters when nothing was edited.
    void setText(const QString &text);
    QString text() const;

    QPlainTextEdit *textEdit() const { return TextMemo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_original;
    QString m_shown;

    QPlainTextEdit *TextMemo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace mhs

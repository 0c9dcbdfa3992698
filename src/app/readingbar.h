#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace mhs {

// The bar above the table that offers another reading of the file just opened: what the
// file reads as, and the three answers. It says and asks; what the answers do is for its
// owner.
class ReadingBar : public QFrame
{
    Q_OBJECT

public:
    explicit ReadingBar(QWidget *parent = nullptr);

    struct Texts
    {
        QString message;
        QString readAs;
        QString keep;
        QString compare;
    };
    // Shows the bar with these texts, or puts new ones (another interface language) in place.
    void offer(const Texts &texts);
    void setTexts(const Texts &texts);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *readAsButton() const { return m_readAs; }
    QPushButton *keepButton() const { return m_keep; }
    QPushButton *compareButton() const { return m_compare; }

Q_SIGNALS:
    void readAsClicked();
    void keepClicked();
    void compareClicked();

private:
    QLabel *m_message = nullptr;
    QPushButton *m_readAs = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_compare = nullptr;
};

} // namespace mhs

#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace mhs {

// The tool bar's code page controls: the number in a spin box and the named code pages in a
// combo box, each following the other. A number that no converter supports shows in red,
// with a hint that says so.
class CodePageControls : public QObject
{
    Q_OBJECT

public:
    // The two controls are made as children of `parent`, for the window to place.
    explicit CodePageControls(QWidget *parent);

    QSpinBox *numberBox() const { return m_number; }
    QComboBox *nameBox() const { return m_name; }

    // Shows `number` without reporting it as the user's choice.
    void showCodePage(int number);
    // The name the combo box gives `number`, in the interface language, and the number.
    QString caption(int number) const;
    // Names both controls for a screen reader after their hints, which the interface
    // language has just set; the hint of an unsupported number is no name.
    void nameControls();

Q_SIGNALS:
    // The user set a number, or picked a name.
    void codePageChosen(int number);

private:
    void onItemActivated(int item);
    void onNumberChanged(int number);
    void showSupport(int number);

    QSpinBox *m_number = nullptr;
    QComboBox *m_name = nullptr;
    // Never shown: on Linux a combo box's name is its current item, and a screen reader
    // finds what the box is from the label it is the buddy of.
    QLabel *m_nameLabel = nullptr;
    bool m_showing = false; // the spin box shows the document's number
    bool m_unsupported = false;
    QString m_hint; // the spin box's hint while the number is supported
};

} // namespace mhs

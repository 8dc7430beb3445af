#pragma once
// The Attention window: the program's general message box with up to three
// lines, the third a link the user can click, and an "Ok" button.
#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;

// Shows the three lines (an empty one is left out) and returns when the
// window has closed. The texts come already in the interface language.
void ShowLinkMessage(const QString& line1, const QString& line2 = QString(),
                     const QString& line3 = QString());

// The texts of the latest call, kept until the next one.
struct LinkMessageLines {
    QString Line1, Line2, Line3;
};
const LinkMessageLines& LastLinkMessage();

// The 48 x 48 warning sign of the window, on a transparent background.
QImage WarningSignImage();

class TFormLink : public QDialog {
    Q_OBJECT
public:
    explicit TFormLink(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Image2;
    QPushButton* Button1;

    static constexpr int HelpContext = 45;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Label3Click();
    void Button1Click();
};

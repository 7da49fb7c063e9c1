#pragma once
// A one-line field a screen reader hears by its name as the keyboard reaches
// it. Qt's line edit moves its caret and selection as it takes the keyboard,
// and tells the accessibility bus so before it tells of the focus: a screen
// reader (Orca 43) then follows the caret silently onto the field and, when
// the focus comes, finds it already there and says nothing. Those words of
// the caret, sent while the field takes the keyboard, are left out; any other
// word goes on as Qt sends it.
#include <QLineEdit>

namespace velto {

class CampoDiTesto final : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoDiTesto(const QString& testo = {}, QWidget* genitore = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
};

}  // namespace velto

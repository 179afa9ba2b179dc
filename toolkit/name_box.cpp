// name_box.cpp: text boxes that take the name of a place, kept to one line.
#include "toolkit/name_box.h"

#include <QLineEdit>
#include <QValidator>

#include "engine/text/text.h"

namespace {

// Accepts any text once its control characters are spaces: the box applies the change as the
// text is typed or pasted.
class OneLineName final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (QChar& c : input)
            if (engine::is_control_character(c.unicode())) c = QLatin1Char(' ');
        return Acceptable;
    }
};

} // namespace

void keepNameOnOneLine(QLineEdit* box)
{
    box->setValidator(new OneLineName(box));
}

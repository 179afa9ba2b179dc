// menu_keys.cpp: the main window's menus from the keyboard.
#include "windows/main/menu_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace {

// Alt pressed and let go alone puts the menu bar in keyboard mode, as on every desktop; the
// styles of some desktops (Fusion among them) leave that off.
class AltKeyStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The menu the keyboard is on, highlighted as when it is open: some styles (Fusion among them)
    // highlight only an open menu, and after Alt a sighted user could not see where the keys are.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected) &&
            !(option->state & State_Sunken)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem shown = *item;
                shown.state |= State_Sunken;
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The letter a caption is opened by: its first, without accent, in capitals ("Áreas": A).
QChar menuLetter(const QString& caption)
{
    const QString bare = caption.left(1).normalized(QString::NormalizationForm_D);
    return bare.isEmpty() ? QChar() : bare.at(0).toUpper();
}

} // namespace

MenuKeys::MenuKeys(QMenuBar* bar) : QObject(bar), m_bar(bar)
{
    auto* style = new AltKeyStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bar->installEventFilter(this);
    QWidget* window = bar->window();
    const auto openFirst = [this] {
        for (QAction* action : m_bar->actions())
            if (action->menu() && action->isVisible() && action->isEnabled()) {
                m_bar->setActiveAction(action);
                return;
            }
    };
    connect(new QShortcut(QKeySequence(Qt::Key_F10), window), &QShortcut::activated, this, openFirst);
    for (QAction* action : bar->actions()) {
        if (!action->menu()) continue;
        const QChar letter = menuLetter(action->text());
        if (letter.isNull()) continue;
        auto* key = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.unicode()))), window);
        connect(key, &QShortcut::activated, this, [this, letter] { openMenu(letter); });
    }
}

void MenuKeys::openMenu(QChar letter)
{
    for (QAction* action : m_bar->actions())
        if (action->menu() && action->isVisible() && action->isEnabled() && menuLetter(action->text()) == letter) {
            m_bar->setActiveAction(action);
            return;
        }
}

// On the menu bar in keyboard mode (after Alt), a menu's first letter opens it.
bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && key->text().size() == 1 &&
            key->text().at(0).isLetter()) {
            openMenu(menuLetter(key->text()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

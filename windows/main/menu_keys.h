// menu_keys.h: the main window's menus from the keyboard without mnemonics in their captions (the
// captions stay as they are, with no letter marked): Alt alone or F10 takes the keyboard to the
// menu bar, Alt with a menu's first letter opens that menu, and on the menu bar a menu's first
// letter opens it.
#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QMenuBar;
QT_END_NAMESPACE

class MenuKeys final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuKeys)

public:
    /// Keys for bar's menus, in the window that holds bar; owned by bar. A command on the bar
    /// itself ("Finalizar") gets no Alt key: it only ends the program, and a key pressed by mistake
    /// should not; the arrows reach it on the bar.
    explicit MenuKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenu(QChar letter);

    QMenuBar* m_bar;
};

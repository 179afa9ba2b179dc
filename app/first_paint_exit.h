// first_paint_exit.h: for start-up measurements: when RUZERUR_EXIT_AFTER_FIRST_PAINT is set, the
// program ends as soon as its window has been painted once. Without it nothing changes.
#pragma once

class QWidget;

/// Watches window for its first paint and then ends the event loop, if the variable is set.
void exitAfterFirstPaintIfAsked(QWidget& window);

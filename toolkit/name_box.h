// name_box.h: text boxes that take the name of a place, kept to one line.
#pragma once

class QLineEdit;

/// Makes box hold a name as the reports can print it: a line break, a tab or any other control
/// character pasted into it (engine::is_control_character) becomes a space, so a pasted name can
/// neither add a line of its own to a report nor shift its columns.
void keepNameOnOneLine(QLineEdit* box);

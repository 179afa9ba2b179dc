// scripted_run.h: for the install tests: when RUZERUR_TEST_STATION_RUN is set, the program
// runs the conventional-station estimation once its main window is up, as a click on "Postos
// convencionais" does, and ends: 0 when the report is on screen in the viewer, 1 when a message
// came up instead. Every message goes to standard error instead of a box, so nothing waits for a
// person. Without the variable nothing changes.
#pragma once

class Form1;

/// True when the variable asks for the scripted run. Then, from the first call on, messages are
/// printed instead of shown.
bool scriptedStationRunAsked();

/// Starts the run on window once the event loop is running, if asked.
void startScriptedStationRunIfAsked(Form1& window);

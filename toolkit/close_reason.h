// close_reason.h: who asked a window to close.
#pragma once

class QCloseEvent;

/// Who asked for a close: the user through the window system (close box, window menu, a close
/// key, the task manager), program code, or the system shutting down.
enum class CloseReason { WindowSystem, Code, SessionShutdown };

/// The reason behind a close event. The window system's closes arrive as spontaneous events;
/// close() called by the program does not; a session shutdown is told by the application.
CloseReason closeReason(const QCloseEvent* event);

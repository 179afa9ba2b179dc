// saved_file.h: the program's one way to write a file (engine::output_file), for the windows: a
// file the user chose, written whole or not at all and never in place of a device or a pipe.
#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>

class QIODevice;

/// Writes the file the user chose at path (engine::output_rule::chosen_in_window): write puts
/// the bytes into the device it is given, returning false when it cannot make them; the file takes
/// the place of an existing one only once it is whole, and a symbolic link keeps pointing at it.
/// Something there that is not a regular file (a folder, a device, a pipe, a socket, also behind a
/// link) is refused and left as it was. Returns an empty text when the file was written,
/// otherwise what went wrong, in Portuguese, for the window's own message ("não é um arquivo
/// comum (é um pipe)", "não foi possível gravar: sem espaço no dispositivo").
QString saveChosenFile(const QString& path, const std::function<bool(QIODevice& file)>& write);

/// The same for bytes held whole.
QString saveChosenFile(const QString& path, QByteArrayView bytes);

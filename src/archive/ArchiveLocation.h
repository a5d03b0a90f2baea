#pragma once
// Where the archive lives, from one connection text: an SQLite file path, or a
// postgresql://user@host:port/database URL for a lab's shared server. A password is never part of
// it: the server's client library takes it from ~/.pgpass or PGPASSWORD, so it never reaches
// GRX1.ini, a command line, a log or a message.
#include <QString>

#include <optional>

namespace grx {

enum class ArchiveEngine { Sqlite, Postgres };

struct ArchiveLocation {
  ArchiveEngine engine = ArchiveEngine::Sqlite;
  QString path;  // SQLite: the file
  // PostgreSQL: what the URL names; empty (or -1) leaves it to the client library's defaults.
  QString host;
  int port = -1;
  QString user;
  QString database;
  QString options;  // "key=value;..." for the driver: sslmode and the connect time-out

  // The text a message shows: the file, or the URL as given (it holds no password).
  QString display;
};

enum class LocationProblem { None, NotAUrl, PasswordInUrl, BadTimeout };

// connect_timeout takes whole seconds from 1 to this (the default is 5).
inline constexpr int kMaxConnectTimeout = 600;

// Parses a connection text. A text starting with postgresql:// or postgres:// is a server URL
// (query items sslmode and connect_timeout are taken, others refused); anything else is a file path.
std::optional<ArchiveLocation> parseArchiveLocation(const QString& text, LocationProblem* problem = nullptr);

// The address as every message, status line and window shows it: the user information of a
// scheme://user:password@host address (all of it but a plain user name) and the value of any
// password parameter replaced by "***", whatever else is wrong with the text.
QString redactedArchiveAddress(const QString& text);

// The default archive: archive.sqlite in the folder where the program keeps its own files.
QString defaultArchivePath(const QString& dataFolder);

}  // namespace grx

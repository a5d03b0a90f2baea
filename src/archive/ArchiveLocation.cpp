#include "ArchiveLocation.h"

#include "platform/AppPaths.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace grx {
namespace {

// The user information of anything written as scheme://user:password@host...: the text between
// "://" and the last "@" (a password may hold "@", "/", "#" or "?" itself). None without an "@".
struct UserInfo {
  qsizetype start = -1, length = 0;
};
UserInfo userInfoOf(const QString& text) {
  const qsizetype scheme = text.indexOf(QLatin1String("://"));
  if (scheme < 0) return {};
  const qsizetype at = text.lastIndexOf(u'@');
  if (at < scheme + 3) return {};
  return {scheme + 3, at - scheme - 3};
}

bool namesPassword(const QString& text) {
  static const QRegularExpression key(QStringLiteral("(^|[?&;\\s])password\\s*="),
                                      QRegularExpression::CaseInsensitiveOption);
  return text.contains(key);
}

}  // namespace

QString redactedArchiveAddress(const QString& text) {
  QString out = text;
  // A plain user name stays (the one thing a refused login needs to be understood); anything that
  // may hold a password goes.
  const UserInfo info = userInfoOf(out);
  const QStringView user = QStringView(out).mid(info.start, info.length);
  if (info.start >= 0 && (user.contains(u':') || user.contains(u'@') || user.contains(u'%') || user.isEmpty()))
    out.replace(info.start, info.length, QStringLiteral("***"));
  // A password parameter, in a URL's query (to the next "&") or in a key=value list (to a blank).
  static const QRegularExpression inQuery(QStringLiteral("((^|[?&])password\\s*=)[^&]*"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression inList(QStringLiteral("((^|[;\\s])password\\s*=\\s*)('[^']*'?|[^;\\s]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
  out.replace(inQuery, QStringLiteral("\\1***"));
  out.replace(inList, QStringLiteral("\\1***"));
  return out;
}

std::optional<ArchiveLocation> parseArchiveLocation(const QString& text, LocationProblem* problem) {
  auto fail = [problem](LocationProblem p) {
    if (problem) *problem = p;
    return std::nullopt;
  };
  if (problem) *problem = LocationProblem::None;
  ArchiveLocation location;
  location.display = redactedArchiveAddress(text);
  const bool url = text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
                   text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
  // A password is refused whatever else is wrong with the address, so the message says why.
  if (url) {
    const UserInfo info = userInfoOf(text);
    if ((info.start >= 0 && text.mid(info.start, info.length).contains(u':')) || namesPassword(text))
      return fail(LocationProblem::PasswordInUrl);
  }
  if (!url) {
    if (text.trimmed().isEmpty()) return fail(LocationProblem::NotAUrl);
    location.path = text;
    return location;
  }
  const QUrl parsed(text, QUrl::StrictMode);
  if (!parsed.isValid()) return fail(LocationProblem::NotAUrl);
  if (!parsed.password().isEmpty()) return fail(LocationProblem::PasswordInUrl);
  location.engine = ArchiveEngine::Postgres;
  location.host = parsed.host();
  location.port = parsed.port(-1);
  location.user = parsed.userName();
  location.database = parsed.path().mid(1);  // the path's leading "/"
  if (location.database.contains(u'/')) return fail(LocationProblem::NotAUrl);
  // An unreachable server should be said within seconds, not after the system's long time-out.
  QString timeout = QStringLiteral("5");
  QString sslmode;
  for (const auto& [key, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded)) {
    if (key == u"connect_timeout") timeout = value;
    else if (key == u"sslmode") sslmode = value;
    else return fail(LocationProblem::NotAUrl);
    // The driver's option list is parted by ";": a value holding one could add options.
    if (value.contains(u';') || value.contains(u'=') || value.contains(u' ')) return fail(LocationProblem::NotAUrl);
  }
  // libpq waits forever for 0 (and for what it cannot read as a number): the program never does.
  bool number = false;
  const int seconds = timeout.toInt(&number);
  if (!number || seconds < 1 || seconds > kMaxConnectTimeout) return fail(LocationProblem::BadTimeout);
  location.options = QStringLiteral("connect_timeout=") + QString::number(seconds);
  // The server's warnings (a shutdown under way) are not printed by the client library: a failure
  // is said once, in the program's words.
  location.options += QStringLiteral(";options=--client_min_messages=error");
  if (!sslmode.isEmpty()) location.options += QStringLiteral(";sslmode=") + sslmode;
  return location;
}

QString defaultArchivePath(const QString& dataFolder) {
  return dataFolder + pathSeparator() + QStringLiteral("archive.sqlite");
}

}  // namespace grx

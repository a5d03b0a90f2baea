// The archive on both engines: refusals first, then imports, filters, loading and the schema.
#include "ArchiveFixture.h"

#include "support/FileBytes.h"
#include "support/RecordBuilder.h"
#include "archive/ArchiveImpact.h"
#include "archive/ArchiveSchema.h"
#include "data/ProjectFile.h"
#include "data/SampleMeasurements.h"

#include <QBuffer>
#include <QSqlDatabase>

#include <sys/stat.h>

namespace grx::test {
namespace {

using Failure = ArchiveFailure;

ArchiveError openError(const QString& connection) {
  ArchiveError error;
  EXPECT_FALSE(Archive::open(connection, error));
  return error;
}

QByteArray projectBytes(const MeasurementSet& set) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  writeProjectData(set, buffer);
  return buffer.data();
}

// Three series: 1 and 2 in March at object "Объект А", 3 in April at "Объект Б"; series 1 has a position.
std::vector<RecordBuilder> series1() {
  std::vector<RecordBuilder> r(3);
  for (int i = 0; i < 3; ++i)
    r[i].series(1, i + 1).stamp(3, 3, 26, 10, 0, i).soil("Песок").object("Объект А").moduli(40 + i, 80)
        .coordinates(coordinate(5509, 0), coordinate(3730, 0));
  return r;
}
std::vector<RecordBuilder> series2() {
  std::vector<RecordBuilder> r(2);
  for (int i = 0; i < 2; ++i) r[i].series(2, i + 1).stamp(15, 3, 26, 11, 0, i).soil("Глина").object("Объект А").moduli(60, 90);
  return r;
}
std::vector<RecordBuilder> series3() {
  std::vector<RecordBuilder> r(2);
  for (int i = 0; i < 2; ++i) r[i].series(3, i + 1).stamp(2, 4, 26, 9, 30, i).soil("Песок").object("Объект Б").moduli(50, 70);
  return r;
}
template <class... Parts>
std::unique_ptr<MeasurementSet> setOf(const Parts&... parts) {
  std::vector<RecordBuilder> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  auto set = std::make_unique<MeasurementSet>();
  fillSet(*set, all);
  return set;
}

TEST(ArchiveRefusals, DamagedForeignAndMissingArchivesAreRefusedAndLeftAsTheyAre) {
  QTemporaryDir dir;
  const QString damaged = dir.filePath(QStringLiteral("damaged.sqlite"));
  const QByteArray noise = QByteArray("SQLite format 3").append(4000, '\x5a');
  ASSERT_TRUE(writeFileBytes(damaged, noise));
  const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
    db.setDatabaseName(foreign);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(runSql(db, QStringLiteral("CREATE TABLE accounts (name TEXT)")).ok());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
  const QByteArray foreignBytes = readFileBytes(foreign);

  const struct {
    QString connection;
    Failure failure;
  } cases[] = {
      {damaged, Failure::NotAnArchive},
      {foreign, Failure::NotAnArchive},
      {dir.filePath(QStringLiteral("no-such-folder/archive.sqlite")), Failure::CannotOpen},
      {dir.path(), Failure::CannotOpen},
      {QStringLiteral("postgresql://lab:secret@127.0.0.1:1/archive"), Failure::PasswordInUrl},
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive?password=x"), Failure::PasswordInUrl},
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive"), Failure::CannotOpen},  // nobody listens
      // The driver's option list is parted by ";": a value holding one could add options.
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive?sslmode=disable;host=elsewhere"), Failure::BadLocation},
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive?connect_timeout=abc"), Failure::BadTimeout},
  };
  for (const auto& c : cases) EXPECT_EQ(openError(c.connection).failure, c.failure) << c.connection.toStdString();
  EXPECT_EQ(readFileBytes(damaged), noise);
  EXPECT_EQ(readFileBytes(foreign), foreignBytes);
}

TEST(ArchiveRefusals, AWrongPasswordIsRefused) {
  const QString locked = qEnvironmentVariable("GRX1_TEST_PG_LOCKED_URL");
  if (locked.isEmpty()) {
    if (qEnvironmentVariableIsSet("GRX1_TEST_PG_REQUIRED")) FAIL() << "GRX1_TEST_PG_LOCKED_URL is not set";
    GTEST_SKIP() << "no PostgreSQL server: run the tests through tools/pg.sh";
  }
  qputenv("PGPASSWORD", "wrong-password");
  const ArchiveError error = openError(locked);
  qunsetenv("PGPASSWORD");
  EXPECT_EQ(error.failure, Failure::CannotOpen);
  EXPECT_TRUE(error.detail.contains(QStringLiteral("password authentication failed"))) << error.detail.toStdString();
  EXPECT_FALSE(error.detail.contains(QStringLiteral("wrong-password")));
}

class ArchiveTest : public ArchiveFixture {};

TEST_P(ArchiveTest, AnArchiveThatMayNotBeWrittenIsStillReadAndServerOptionsReachTheDriver) {
  ImportOutcome outcome;
  ASSERT_TRUE(openArchive()->import(*setOf(series1()), {}, outcome).ok());
  ArchiveError error;
  const bool sqlite = GetParam() == ArchiveEngine::Sqlite;
  if (sqlite) {  // a file without write bits: adding is refused as read-only, reading goes on
    ASSERT_EQ(::chmod(QFile::encodeName(connection_).constData(), 0444), 0);
    EXPECT_FALSE(Archive::open(connection_, error, ArchiveAccess::Write));
    EXPECT_EQ(error.failure, Failure::ReadOnly);
  }
  const auto archive = Archive::open(connection_ + (sqlite ? "" : "?connect_timeout=7&sslmode=disable"), error, ArchiveAccess::Read);
  ASSERT_TRUE(archive) << error.detail.toStdString();
  EXPECT_EQ(archive->writable(), !sqlite);
  auto staging = std::make_unique<MeasurementSet>();
  EXPECT_TRUE(archive->load({}, {}, *staging).ok() && staging->count() == 3u);
  if (!sqlite)
    EXPECT_EQ(QSqlDatabase::database(archive->connectionName(), false).connectOptions(),
              "connect_timeout=7;options=--client_min_messages=error;sslmode=disable");
}

TEST_P(ArchiveTest, ANewerArchiveIsRefusedUnchanged) {
  openArchive().reset();
  runOnArchive(QStringLiteral("UPDATE grx1_schema SET version = ?"), {kArchiveSchemaVersion + 1});
  const QByteArray before = GetParam() == ArchiveEngine::Sqlite ? readFileBytes(connection_) : QByteArray();
  const ArchiveError error = openError(connection_);
  EXPECT_EQ(error.failure, Failure::NewerSchema);
  EXPECT_EQ(error.count, 3u);
  if (GetParam() == ArchiveEngine::Sqlite) {
    EXPECT_EQ(readFileBytes(connection_), before);
  }
}

TEST_P(ArchiveTest, AVersion1ArchiveIsUpgradedWithThePositionsOfItsImpacts) {
  ASSERT_EQ(openArchive(1)->schemaVersion(), 1);
  const auto set = setOf(series1());
  runOnArchive(QStringLiteral("INSERT INTO grx1_imports (id, imported_at, source, impacts, new_impacts) "
                              "VALUES (1, '2026-03-03T18:00:00Z', '', 1, 1)"));
  runOnArchive(QStringLiteral("INSERT INTO grx1_records (hash, record) VALUES ('h1', ?)"),
               {QByteArray(reinterpret_cast<const char*>(set->record(0)), kRecordSize)});
  runOnArchive(QStringLiteral("INSERT INTO grx1_impacts (hash, entry, taken_at, series_number, impact_number, "
                              "series_key, material, object, names_folded, dynamic_modulus, static_modulus, import_id, "
                              "import_order) VALUES ('h1', 512, '2026-03-03 10:00:00', 1, 1, 17, 'Песок', "
                              "'Объект А', '', 40, 80, 1, 0)"));
  const auto archive = openArchive();
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->schemaVersion(), 2);
  std::vector<ArchiveSeries> series;
  ArchiveFilter filter;
  filter.area = ArchiveFilter::Area{55.14, 55.16, 37.49, 37.51};  // 55°09' N, 37°30' E
  ASSERT_TRUE(archive->listSeries(filter, series).ok());
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].key, 17);
}

TEST_P(ArchiveTest, ASelectionLargerThanAProjectFileIsRefusedWithItsSize) {
  const auto archive = openArchive();
  auto set = std::make_unique<MeasurementSet>();
  ImportOutcome outcome;
  generateSampleMeasurements(*set, 3556, 1);
  ASSERT_TRUE(archive->import(*set, QStringLiteral("full.grx"), outcome).ok());
  generateSampleMeasurements(*set, 10, 2);
  ASSERT_TRUE(archive->import(*set, QStringLiteral("more.grx"), outcome).ok());
  auto staging = std::make_unique<MeasurementSet>();
  const ArchiveError error = archive->load({}, {}, *staging);
  EXPECT_EQ(error.failure, Failure::TooLarge);
  EXPECT_EQ(error.count, 3566u);
  std::vector<ArchiveSeries> series;
  ASSERT_TRUE(archive->listSeries({}, series).ok());
  ASSERT_TRUE(archive->load({}, {series[0].key, series[1].key}, *staging).ok());
  EXPECT_EQ(staging->count(), std::uint32_t(series[0].impacts + series[1].impacts));
}

TEST_P(ArchiveTest, OverlappingReadsKeepEachImpactOnceAndFiltersFindTheirSeries) {
  const auto archive = openArchive();
  ImportOutcome first, second;
  ASSERT_TRUE(archive->import(*setOf(series1(), series2()), {}, first).ok());
  ASSERT_TRUE(archive->import(*setOf(series2(), series3()), QStringLiteral("/lab/0402.grx"), second).ok());
  EXPECT_EQ(first.impacts, 5u);
  EXPECT_EQ(first.added, 5u);
  EXPECT_EQ(second.impacts, 4u);
  EXPECT_EQ(second.added, 2u);
  std::vector<ArchiveImport> imports;
  ASSERT_TRUE(archive->listImports(imports).ok());
  ASSERT_EQ(imports.size(), 2u);
  EXPECT_EQ(imports[1].source, QStringLiteral("/lab/0402.grx"));
  EXPECT_EQ(imports[1].newImpacts, 2);

  auto filter = [](auto change) {
    ArchiveFilter f;
    change(f);
    return f;
  };
  const struct {
    const char* name;
    ArchiveFilter filter;
    std::vector<int> series;  // series numbers found, in time order
    std::vector<int> impacts;
  } cases[] = {
      {"all", {}, {1, 2, 3}, {3, 2, 2}},
      {"object", filter([](ArchiveFilter& f) { f.object = QStringLiteral("Объект А"); }), {1, 2}, {3, 2}},
      {"material", filter([](ArchiveFilter& f) { f.material = QStringLiteral("Песок"); }), {1, 3}, {3, 2}},
      {"March", filter([](ArchiveFilter& f) { f.from = QDate(2026, 3, 1), f.to = QDate(2026, 3, 31); }), {1, 2}, {3, 2}},
      {"to the first day", filter([](ArchiveFilter& f) { f.to = QDate(2026, 3, 3); }), {1}, {3}},
      {"from the next day", filter([](ArchiveFilter& f) { f.from = QDate(2026, 3, 4); }), {2, 3}, {2, 2}},
      {"text in any case", filter([](ArchiveFilter& f) { f.text = QStringLiteral("ГЛИН"); }), {2}, {2}},
      {"text in the object", filter([](ArchiveFilter& f) { f.text = QStringLiteral("объект б"); }), {3}, {2}},
      {"LIKE's own signs", filter([](ArchiveFilter& f) { f.text = QStringLiteral("_%"); }), {}, {}},
      {"area", filter([](ArchiveFilter& f) { f.area = ArchiveFilter::Area{55.1, 55.2, 37.4, 37.6}; }), {1}, {3}},
      {"object and April", filter([](ArchiveFilter& f) { f.object = QStringLiteral("Объект А"), f.from = QDate(2026, 4, 1); }), {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<ArchiveSeries> found;
    ASSERT_TRUE(archive->listSeries(c.filter, found).ok()) << c.name;
    std::vector<int> numbers, impacts;
    for (const ArchiveSeries& s : found) numbers.push_back(s.seriesNumber), impacts.push_back(s.impacts);
    EXPECT_EQ(numbers, c.series) << c.name;
    EXPECT_EQ(impacts, c.impacts) << c.name;
  }
  std::vector<ArchiveSeries> all;
  ASSERT_TRUE(archive->listSeries({}, all).ok());
  EXPECT_EQ(all[0].start, QStringLiteral("2026-03-03 10:00:00"));
  EXPECT_DOUBLE_EQ(all[0].meanDynamicModulus, 41.0);
  EXPECT_EQ(all[0].material, QStringLiteral("Песок"));
  EXPECT_EQ(all[2].importId, second.importId);
}

TEST_P(ArchiveTest, AnExportHoldsTheBytesThatWereImported) {
  const auto archive = openArchive();
  auto set = std::make_unique<MeasurementSet>();
  generateSampleMeasurements(*set, 300, 3);
  ImportOutcome outcome;
  ASSERT_TRUE(archive->import(*set, QStringLiteral("a.grx"), outcome).ok());
  auto staging = std::make_unique<MeasurementSet>();
  ASSERT_TRUE(archive->load({}, {}, *staging).ok());
  EXPECT_EQ(projectBytes(*staging), projectBytes(*set));  // directory entries and records, byte for byte
}

// Two testers on one site: their series 3 (A) and 3 (B) and 5 and 7 interleave impact by impact.
TEST_P(ArchiveTest, SeriesOfTwoTestersThatInterleaveInTimeOpenWholeWithTheirOwnMeans) {
  auto tester = [](std::uint32_t number, int minute0, float dynamic0, const char* object) {
    std::vector<RecordBuilder> r(3);
    for (int i = 0; i < 3; ++i)
      r[i].series(number, i + 1).stamp(5, 6, 26, 9, minute0 + 2 * i, 0).moduli(dynamic0 + i, 80).object(object);
    return r;
  };
  // A: 3 at 9:00, 9:02, 9:04; then 7 at 9:30...  B: 3 at 9:01, 9:03, 9:05; then 5 at 9:31...
  const auto archive = openArchive();
  ImportOutcome outcome;
  ASSERT_TRUE(archive->import(*setOf(tester(3, 0, 40, "A"), tester(7, 30, 70, "A")), QStringLiteral("a.grx"), outcome).ok());
  ASSERT_TRUE(archive->import(*setOf(tester(3, 1, 50, "B"), tester(5, 31, 60, "B")), QStringLiteral("b.grx"), outcome).ok());
  std::vector<ArchiveSeries> listed;
  ASSERT_TRUE(archive->listSeries({}, listed).ok());
  auto staging = std::make_unique<MeasurementSet>();
  QList<JoinedSeries> joined;
  ASSERT_TRUE(archive->load({}, {}, *staging, &joined).ok());
  EXPECT_TRUE(joined.isEmpty());
  // Number, impacts, mean dynamic modulus and object of each series opened: the 3 of B moves behind
  // the 7 of A, which would otherwise join it to the 3 of A.
  QStringList opened;
  for (std::uint32_t k = 0; k < staging->seriesCount(); ++k)
    opened << QStringLiteral("%1 %2 %3 %4").arg(staging->seriesSummary(k).seriesNumber).arg(staging->seriesLength(k))
                  .arg(staging->seriesSummary(k).meanDynamicModulus)
                  .arg(archiveImpactOf(staging->record(staging->seriesStart(k))).object);
  EXPECT_EQ(opened, QStringList({"3 3 41 A", "7 3 71 A", "3 3 51 B", "5 3 61 B"}));
  EXPECT_EQ(listed.size(), 4u);
  // Only the two series 3 chosen: nothing can go between them, and that is said.
  ASSERT_TRUE(archive->load({}, {listed[0].key, listed[1].key}, *staging, &joined).ok());
  ASSERT_EQ(joined.size(), 1);
  EXPECT_EQ(joined[0].seriesNumber, 3);
  EXPECT_EQ(joined[0].firstStart, QStringLiteral("2026-06-05 09:00:00"));
  EXPECT_EQ(joined[0].secondStart, QStringLiteral("2026-06-05 09:01:00"));
}

// Guards of the import's identity and order: every byte counts, and equal time stamps keep the
// order of the import.
TEST_P(ArchiveTest, RecordsThatDifferInTheirLastByteAreTwoImpactsAndEqualStampsKeepTheirOrder) {
  std::vector<RecordBuilder> r(4);
  for (int i = 0; i < 4; ++i) r[i].series(9, std::min(i, 2) + 1).stamp(1, 2, 26, 8, 0, 0).moduli(float(30 + std::min(i, 2)), 60);
  auto set = setOf(r);
  set->record(3)[kRecordSize - 1] ^= 1;  // records 2 and 3 differ in their last byte only
  const auto archive = openArchive();
  ImportOutcome outcome;
  ASSERT_TRUE(archive->import(*set, QStringLiteral("same.grx"), outcome).ok());
  EXPECT_EQ(outcome.added, 4u);
  auto staging = std::make_unique<MeasurementSet>();
  ASSERT_TRUE(archive->load({}, {}, *staging).ok());
  EXPECT_EQ(projectBytes(*staging), projectBytes(*set));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveTest, ::testing::Values(ArchiveEngine::Sqlite, ArchiveEngine::Postgres), engineName);

}  // namespace
}  // namespace grx::test

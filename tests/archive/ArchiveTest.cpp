// The archive on both engines: refusals first, then imports, filters, loading and the schema.
#include "ArchiveFixture.h"

#include "support/FileBytes.h"
#include "support/RecordBuilder.h"
#include "archive/ArchiveSchema.h"
#include "data/ProjectFile.h"
#include "data/SampleMeasurements.h"

#include <QBuffer>
#include <QSqlDatabase>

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
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive?password=x"), Failure::BadLocation},
      {QStringLiteral("postgresql://lab@127.0.0.1:1/archive"), Failure::CannotOpen},  // nobody listens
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

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveTest, ::testing::Values(ArchiveEngine::Sqlite, ArchiveEngine::Postgres), engineName);

}  // namespace
}  // namespace grx::test

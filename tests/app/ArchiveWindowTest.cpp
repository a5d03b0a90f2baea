// The archive from the main window, driven as a user drives it: a damaged archive said once, every
// read kept with the count of new impacts, the archive window's filter typed in, a series clicked
// and opened, and a selection too large for a project file refused.
#include "app/MainActions.h"
#include "archive/DateField.h"
#include "archive/MainWindowArchive.h"
#include "archive/TfrmArchive.h"
#include "data/SampleMeasurements.h"
#include "geo/MapView.h"
#include "support/CliRun.h"
#include "support/MainWindowFixture.h"
#include "support/RecordBuilder.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace grx {
namespace {

class ArchiveWindow : public test::MainWindowFixture {
 protected:
  QString archivePath() const { return dir_.filePath(QStringLiteral("lab archive.sqlite")); }
  TForm1& startWith(const char* keepReads = "Y") {
    writeIni("[Config]\r\nLangId=Eng\r\n[Archive]\r\nUrl=" + archivePath().toUtf8() + "\r\nKeepReads=" + keepReads + "\r\n");
    return start();
  }
  // A completed read of these records, handed over as the device worker does.
  void read(const std::vector<test::RecordBuilder>& records) {
    auto staging = std::make_unique<MeasurementSet>();
    test::fillSet(*staging, records);
    form_->takeOverMeasurements(*staging);
    ASSERT_TRUE(test::waitUntil([this] { return form_->ArchivePart->importsPending() == 0; }, 20000));
  }
  QString status() const { return form_->StatusPanel[0]->text(); }
};

std::vector<test::RecordBuilder> twoSeries() {
  std::vector<test::RecordBuilder> r(5);
  for (int i = 0; i < 3; ++i) r[i].series(1, i + 1).stamp(3, 3, 26, 10, 0, i).soil("Песок").object("Объект А");
  for (int i = 3; i < 5; ++i) r[i].series(2, i - 2).stamp(3, 3, 26, 11, 0, i).soil("Глина").object("Объект А");
  return r;
}

TEST_F(ArchiveWindow, ADamagedArchiveIsSaidOnceAndTheReadGoesOnWithoutIt) {
  ASSERT_TRUE(test::writeFileBytes(archivePath(), QByteArray(5000, 'x')));
  startWith();
  read(twoSeries());
  // Not in the archive, the read is not safe: the next one asks first.
  ui_.messageAnswers = {ModalUi::Ok, ModalUi::Discard};
  read(twoSeries());
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "\"" + archivePath() + "\" is damaged or not an archive of this program; it was left "
                                   "as it is\nThe program goes on without the archive.");
  EXPECT_EQ(ui_.messages[1].text, "Save changes?");
  EXPECT_EQ(form_->measurements().count(), 5u);
  form_->Actions->AArchive->trigger();
  EXPECT_EQ(form_->ArchivePart->window(), nullptr);  // a fresh start declined
  EXPECT_EQ(ui_.messages.size(), 3u);
  EXPECT_EQ(test::readFileBytes(archivePath()), QByteArray(5000, 'x'));
}

TEST_F(ArchiveWindow, ReadsAreKeptOnlyWhileTheOptionIsOn) {
  startWith("N");
  EXPECT_FALSE(form_->Actions->AArchiveKeep->isChecked());
  read(twoSeries());
  EXPECT_FALSE(QFile::exists(archivePath()));
  ui_.messageAnswers = {ModalUi::Discard};  // the read kept nowhere is given up for the next
  form_->Actions->AArchiveKeep->trigger();
  EXPECT_TRUE(iniBytes().contains("KeepReads=Y"));
  read(twoSeries());
  EXPECT_EQ(status(), QStringLiteral("Archive: 5 new impacts of 5"));
  read(twoSeries());
  EXPECT_EQ(status(), QStringLiteral("Archive: 0 new impacts of 5"));
}

TEST_F(ArchiveWindow, ASeriesFoundByPartOfItsNameOpensAsTheMeasurementSet) {
  startWith();
  read(twoSeries());
  form_->measurements().clear();
  form_->show();
  form_->Actions->AArchive->trigger();
  TfrmArchive* window = form_->ArchivePart->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->tableSeries->rowCount(), 2);
  // Cyrillic keys as a Russian keyboard sends them: the text of each key (QTest's own key names are Latin).
  for (const QChar c : QStringLiteral("глин"))
    QTest::sendKeyEvent(QTest::Click, window->editText, Qt::Key_unknown, QString(c), Qt::NoModifier);
  ASSERT_EQ(window->tableSeries->rowCount(), 1);
  EXPECT_EQ(window->tableSeries->item(0, 6)->text(), QStringLiteral("Глина"));
  EXPECT_EQ(window->labelSummary->text(), QStringLiteral("Series: 1, impacts: 2"));
  window->editText->clear();
  QTableWidget* table = window->tableSeries;
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
  QTest::mouseClick(window->btnOpen, Qt::LeftButton);
  EXPECT_EQ(form_->measurements().count(), 3u);
  EXPECT_FALSE(form_->measurements().isModified());
  EXPECT_EQ(form_->StatusPanel[1]->text(), QStringLiteral("Data Readed (3)"));
}

TEST_F(ArchiveWindow, TheSearchWithinTheMapsViewFollowsTheZoom) {
  startWith();
  // Series 1 in Moscow, series 2 about 4 km to the east.
  std::vector<test::RecordBuilder> r = twoSeries();
  for (int i = 0; i < 5; ++i) r[i].coordinates(test::coordinate(5545, 0), test::coordinate(i < 3 ? 3737 : 3741, 0));
  read(r);
  form_->show();
  form_->TabsChartMap->setCurrentIndex(1);
  MapView& map = *form_->MapView1;
  form_->Actions->AArchive->trigger();
  TfrmArchive* window = form_->ArchivePart->window();
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(window->checkMapArea, Qt::LeftButton, {}, QPoint(5, window->checkMapArea->height() / 2));
  ASSERT_TRUE(window->checkMapArea->isChecked());
  EXPECT_EQ(window->tableSeries->rowCount(), 2);
  const QPointF moscow = map.pointPixel(0);
  for (int notch = 0; notch < 8; ++notch) {  // near enough that the other point leaves the view
    QWheelEvent wheel(moscow, map.mapToGlobal(moscow), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&map, &wheel);
  }
  ASSERT_FALSE(map.rect().contains(map.pointPixel(1).toPoint()));
  ASSERT_EQ(window->tableSeries->rowCount(), 1);
  EXPECT_EQ(window->tableSeries->item(0, 6)->text(), QStringLiteral("Песок"));
  QTest::mouseDClick(&map, Qt::LeftButton, {}, QPoint(2, map.height() - 2));  // empty ground: every point again
  EXPECT_EQ(window->tableSeries->rowCount(), 2);
}

TEST_F(ArchiveWindow, ASelectionLargerThanAProjectFileIsRefusedAndTheSetStays) {
  startWith();
  auto big = std::make_unique<MeasurementSet>();
  generateSampleMeasurements(*big, 3556, 1);
  form_->takeOverMeasurements(*big);
  ASSERT_TRUE(test::waitUntil([this] { return form_->ArchivePart->importsPending() == 0; }, 20000));
  generateSampleMeasurements(*big, 3556, 2);
  form_->takeOverMeasurements(*big);
  ASSERT_TRUE(test::waitUntil([this] { return form_->ArchivePart->importsPending() == 0; }, 20000));
  form_->Actions->AArchive->trigger();
  QTest::mouseClick(form_->ArchivePart->window()->btnOpen, Qt::LeftButton);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text,
            QStringLiteral("The selection holds 7112 impacts; a project file holds at most 3557. Narrow the selection."));
  EXPECT_EQ(form_->measurements().count(), 3556u);
}

// However an address is mistyped, no message of grx1-cli or of the window shows its password.
TEST_F(ArchiveWindow, NoMessageShowsAPasswordWhateverTheFormOfTheAddress) {
  const QString refused = "A password does not belong in the archive address: put it in ~/.pgpass or PGPASSWORD";
  const QString timeout = "connect_timeout in the archive address \"postgresql://lab@127.0.0.1:1/db?connect_timeout=0\" "
                          "takes whole seconds from 1 to 600";
  const std::pair<QString, QString> cases[] = {  // the address, and grx1-cli's line that the window's message begins with
      {"postgresql://locked:p@ss@host:5432/lab", refused},
      {"postgresql://locked:pa#ss@host:5432/lab", refused},
      {"postgresql://locked:pa/ss@host:5432/lab", refused},
      {"postgresql://locked:pa%zzss@host:5432/lab", refused},
      {"postgresql://locked:pa ss@host:5432/lab", refused},
      {"postgresql://locked:x?password=ss@host:5432/lab", refused},
      {"POSTGRES://locked@host/lab?sslmode=disable&Password=ss", refused},
      {"postgresq://locked:pa.ss@host/lab", "The archive \"postgresq://***@host/lab\" cannot be opened"},
      {"postgresql://lab@127.0.0.1:1/db?connect_timeout=0", timeout},
      {"host=db password=pa.ss user=lab", "There is no archive at \"host=db password=*** user=lab\"; adding measurements makes one"},
  };
  for (const auto& [address, said] : cases) {
    const test::CliRun cli = test::runCliCommand({"archive", "--db", address, "list"});
    EXPECT_EQ(cli.code, 2) << address.toStdString();
    EXPECT_EQ(cli.err, said + u'\n') << address.toStdString();
    writeIni("[Config]\r\nLangId=Eng\r\n[Archive]\r\nUrl=" + address.toUtf8() + "\r\n");
    ui_ = {};
    start().Actions->AArchive->trigger();
    ASSERT_EQ(ui_.messages.size(), 1u) << address.toStdString();
    EXPECT_TRUE(ui_.messages[0].text.startsWith(said)) << ui_.messages[0].text.toStdString();
    for (const QString& text : {cli.err, ui_.messages[0].text})  // every password above ends in "ss"
      EXPECT_FALSE(text.contains("ss@") || text.contains("=ss") || text.contains("pa.ss")) << text.toStdString();
  }
}

TEST_F(ArchiveWindow, ADamagedArchiveIsPutAsideForANewOneAndTheWindowSaysWhereItIs) {
  ASSERT_TRUE(test::writeFileBytes(archivePath(), QByteArray(5000, 'x')));
  startWith("N");
  ui_.messageAnswers = {ModalUi::Yes};
  form_->Actions->AArchive->trigger();
  ASSERT_EQ(ui_.messages.size(), 1u);
  const QString text = ui_.messages[0].text;
  const QString shown = QDir::toNativeSeparators(archivePath());
  EXPECT_TRUE(text.startsWith("\"" + shown + "\" is damaged or not an archive of this program; it was left as "
                              "it is.\nStart a new archive? The damaged file is renamed to \"" + shown + ".damaged-"))
      << text.toStdString();
  EXPECT_EQ(test::readFileBytes(text.section(u'"', 3, 3)), QByteArray(5000, 'x'));
  TfrmArchive* window = form_->ArchivePart->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->labelLocation->text(), "Archive: " + QDir::toNativeSeparators(archivePath()));
  EXPECT_EQ(window->tableSeries->rowCount(), 0);
  EXPECT_TRUE(QFileInfo(archivePath()).size() > 0);  // the new, empty archive
}

TEST_F(ArchiveWindow, DatesTypedInFilterTheSeriesAndTheColumnsShowTheirTextsWhole) {
  startWith();
  read(twoSeries());  // 3 March and 3 March, 10:00 and 11:00
  std::vector<test::RecordBuilder> april = twoSeries();
  for (auto& r : april) r.stamp(2, 4, 26, 9, 0, 0);
  ui_.messageAnswers = {ModalUi::Discard};
  read(april);
  form_->Actions->AArchive->trigger();
  TfrmArchive* window = form_->ArchivePart->window();
  ASSERT_NE(window, nullptr);
  window->show();
  QTest::mouseClick(window->checkFrom, Qt::LeftButton, {}, QPoint(5, window->checkFrom->height() / 2));
  QLineEdit* typed = window->dateFrom->lineEdit();
  QTest::mouseDClick(typed, Qt::LeftButton, {}, QPoint(5, typed->height() / 2));
  QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(typed, "04.01.2026");  // English: month first
  QTest::keyClick(typed, Qt::Key_Tab);
  EXPECT_EQ(window->dateFrom->date(), QDate(2026, 4, 1)) << typed->text().toStdString();
  EXPECT_EQ(window->tableSeries->rowCount(), 2);
  EXPECT_EQ(window->tableSeries->horizontalHeaderItem(4)->text(), "Din.modulus, MPa");
  EXPECT_EQ(window->tableSeries->horizontalHeaderItem(5)->text(), "Stat.modulus, MPa");
  const QFontMetrics metrics(window->tableSeries->font());
  for (int c = 0; c < window->tableSeries->columnCount(); ++c)
    for (int r = 0; r < window->tableSeries->rowCount(); ++r)
      EXPECT_GE(window->tableSeries->columnWidth(c), metrics.horizontalAdvance(window->tableSeries->item(r, c)->text()))
          << r << ", " << c;
}

}  // namespace
}  // namespace grx

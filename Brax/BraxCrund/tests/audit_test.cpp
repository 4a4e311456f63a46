// CMOS records in the bank store: adjustments, audits with check words and
// high-score entries.
#include "Audit.h"
#include "crund_fixture.h"

using namespace crundtest;

namespace {

class Audit : public Board {
protected:
  void SetUp() override {
    Board::SetUp();
    crund::LoadEE();
  }
  // The CMOS byte of address a on page p (low byte of its 16-bit word in the bank).
  static uint8_t bankByte(int p, uint32_t a) { return *M::hostByte(a + 0x20000 + (uint32_t(p) << 15)); }
};

TEST_F(Audit, AdjustmentsAreLongsOnPageOne) {
  SET_PAGE(3);
  PUT_ADJ(13, 3);
  EXPECT_EQ(curpage, 1);
  const uint8_t want[4] = {0, 0, 0, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bankByte(1, 0x1404340 + 16 * i), want[i]) << i;
  EXPECT_EQ(GET_ADJ(13), 3u);
  EXPECT_EQ(bankByte(3, 0x1404370), 0xCD);
  F_ADC_S();
  // 169 bytes of 0xCD and the adjustment's 0, 0, 0, 3: complement of the sum, low 16 bits.
  const uint16_t sum = uint16_t(~(169 * 0xCD + 3));
  EXPECT_EQ(RC_WORD(0x1404AD0), sum);
}

TEST_F(Audit, AuditCarriesItsCheckWord) {
  unsigned short check = 0;
  STORE_AUDIT(33, 0, nullptr);
  EXPECT_EQ(RC_LONG(0x1400C60), 0u);
  EXPECT_EQ(RC_WORD(0x1400CA0), 0xFFFFu);
  STORE_AUDIT(2, 0x01020304, &check);
  EXPECT_EQ(check, uint16_t(~(1 + 2 + 3 + 4)));
  unsigned short read = 0;
  EXPECT_EQ(GET_AUD(2, &read), 0x01020304u);
  EXPECT_EQ(read, check);
}

TEST_F(Audit, IndexedAccessAdvances) {
  SET_PAGE(0);
  uint32_t a = 0x1400100;
  WC_BYTEI(a, 0x11);
  WC_WORDI(a, 0x2233);
  WC_LONGI(a, 0x44556677);
  EXPECT_EQ(a, 0x1400100u + 16 + 32 + 64);
  a = 0x1400100;
  EXPECT_EQ(RC_BYTEI(a), 0x11u);
  EXPECT_EQ(RC_WORDI(a), 0x2233u);
  EXPECT_EQ(RC_LONGI(a), 0x44556677u);
}

TEST_F(Audit, HighScoreCheckBytesAndTables) {
  SET_PAGE(0);
  const uint8_t entry[7] = {0, 0, 0x12, 0x34, 0x41, 0x42, 0x6A};  // sums to 0x133
  for (int k = 0; k < 7; ++k) WC_BYTE(PT_ENTRY(0x1400000, 2) + 16 * k, entry[k]);
  EXPECT_EQ(FORM_HS_CKSUM(0x1400000, 2), 0xCC);
  FORM_HS_CKSUM_AND_STORE(0x1400000, 2);
  EXPECT_EQ(RC_BYTE(PT_ENTRY(0x1400000, 2) + 7 * 16), 0xCCu);
  // The all-time table from its program-ROM defaults into page 2.
  for (int k = 0; k < 88; ++k) M::ram_write_b(0x1000000 + 8 * k, uint32_t(k));
  for (int k = 0; k < 88; k += 2) M::poke16(ALL_TAB.source + 8 * k, uint16_t(k | (k + 1) << 8));
  WipeAllTime();
  EXPECT_EQ(curpage, 2);
  EXPECT_EQ(bankByte(2, 0x1400000 + 16 * 9), 9);
  for (int i = 0; i <= 10; ++i) {
    uint32_t sum = 0;
    for (int k = 0; k < 7; ++k) sum += uint32_t(8 * i + k);
    EXPECT_EQ(bankByte(2, PT_ENTRY(0x1400000, i) + 7 * 16), uint8_t(~sum)) << i;
  }
  EXPECT_EQ(bankByte(0, 0x1400000 + 16 * 9), 0xCD);
}

// Each table is copied from its own program-ROM defaults onto its own page.
TEST_F(Audit, TablesComeFromTheirProgramRomDefaults) {
  struct Case { void (*wipe)(); uint32_t source; int page, otherPage; };
  const Case cases[] = {{WipeToday, 0xFFEAAB20, 0, 2}, {WipeAllTime, 0xFFEAA840, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    SetUp();
    for (int k = 0; k < 88; k += 2) M::poke16(c.source + 8 * k, uint16_t((k + c.page) | (k + c.page + 1) << 8));
    c.wipe();
    EXPECT_EQ(curpage, c.page);
    for (int k : {0, 9, 80, 86}) EXPECT_EQ(bankByte(c.page, 0x1400000 + 16 * k), k + c.page) << k;
    EXPECT_EQ(bankByte(c.page, PT_ENTRY(0x1400000, 10) + 7 * 16), FORM_HS_CKSUM(0x1400000, 10));
    EXPECT_EQ(bankByte(c.otherPage, 0x1400000 + 16 * 9), 0xCD);
  }
}

TEST_F(Audit, AddressOutsideTheWindowIsIgnored) {
  testing::internal::CaptureStderr();
  WC_BYTE(0x1408000, 1);
  EXPECT_EQ(RC_BYTE(0x13FFFF0), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the window"), std::string::npos);
}

}  // namespace

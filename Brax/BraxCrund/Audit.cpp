/*
 * Reads and writes the game's CMOS image in the bank store, one CMOS byte per 16-bit slot, with
 * wider values stored most significant byte first. Every access goes through cmosByte, which adds
 * the page held in curpage, so the page must be set before an access. The adjustment and audit
 * helpers force page 1, and InitTable uses its table's page. The adjustments share one
 * complemented byte-sum word, each audit long has its own check word, and each high-score entry
 * ends in a check byte over its first seven bytes.
 */
#include "Audit.h"

#include <cstdio>

#include "tms34010.h"

// Shared page for every read and write here, kept in the range 0-3 by SET_PAGE.
int curpage;

// Today's table is on page 0 with 11 entries (last is 10), and its defaults are read from the
// program ROM.
const TABLE TOD_TAB = {0x1400000, 10, 10, 0, 0xFFEAAB20, 0};
const TABLE ALL_TAB = {0x1400000, 10, 10, 2, 0xFFEAA840, 2};

namespace {

constexpr uint32_t kCmos = 0x1400000;
constexpr uint32_t kWindowBits = 0x8000;

// The bank-store byte of CMOS address a on the current page; null (with one
// line) for an address outside the window's range.
uint8_t* cmosByte(uint32_t a) {
  // The unsigned subtraction makes addresses below 0x1400000 wrap to large values, so both sides
  // of the 0x8000-bit (4 KB) window are refused. Reads of a refused address give 0 and writes to
  // it are dropped.
  if (a - kCmos >= kWindowBits) {
    std::fprintf(stderr, "CRUNDEL: CMOS address 0x%08X outside the window ignored\n", a);
    return nullptr;
  }
  // The bank store starts 0x20000 bits above the window and each page spans 0x8000 bits, so page 2
  // adds 0x10000.
  return machine::hostByte(a + 0x20000 + (uint32_t(curpage & 3) << 15));
}

}  // namespace

void SET_PAGE(int p) { curpage = p & 3; }

void WC_BYTE(uint32_t a, uint32_t v) {
  if (uint8_t* p = cmosByte(a)) *p = uint8_t(v);
}
uint32_t RC_BYTE(uint32_t a) {
  const uint8_t* p = cmosByte(a);
  return p ? *p : 0;
}
void WC_WORD(uint32_t a, uint32_t v) {
  WC_BYTE(a, v >> 8);
  WC_BYTE(a + 16, v);
}
void WC_LONG(uint32_t a, uint32_t v) {
  WC_WORD(a, v >> 16);
  WC_WORD(a + 32, v);
}
uint32_t RC_WORD(uint32_t a) { return RC_BYTE(a) << 8 | RC_BYTE(a + 16); }
// For example, bytes 12 34 56 78 at a, a+16, a+32 and a+48 read as 0x12345678.
uint32_t RC_LONG(uint32_t a) { return RC_WORD(a) << 16 | RC_WORD(a + 32); }
void WC_BYTEI(uint32_t& a, uint32_t v) { WC_BYTE(a, v); a += 16; }
void WC_WORDI(uint32_t& a, uint32_t v) { WC_WORD(a, v); a += 32; }
void WC_LONGI(uint32_t& a, uint32_t v) { WC_LONG(a, v); a += 64; }
uint32_t RC_BYTEI(uint32_t& a) { const uint32_t v = RC_BYTE(a); a += 16; return v; }
uint32_t RC_WORDI(uint32_t& a) { const uint32_t v = RC_WORD(a); a += 32; return v; }
uint32_t RC_LONGI(uint32_t& a) { const uint32_t v = RC_LONG(a); a += 64; return v; }

uint32_t ADJPOINT(int n) {
  ADJ_PAGE();
  return 0x1404000 + 64u * uint32_t(n);
}
uint32_t GET_ADJ(int n) { return RC_LONG(ADJPOINT(n)); }
void PUT_ADJ(int n, uint32_t v) { WC_LONG(ADJPOINT(n), v); }

uint16_t FORM_ADC() {
  ADJ_PAGE();
  uint32_t sum = 0;
  // The 173 bytes end exactly at 0x1404AD0 (173 × 16 = 0xAD0), which is where F_ADC_S stores the
  // word.
  for (uint32_t i = 0; i < 173; ++i) sum += RC_BYTE(0x1404000 + 16 * i);
  return uint16_t(~sum);
}
void F_ADC_S() { WC_WORD(0x1404AD0, FORM_ADC()); }

uint32_t AUDPOINT(int n) {
  ADJ_PAGE();
  // Each audit is a long followed by its check word, which makes 96 bits per record.
  return kCmos + 96u * uint32_t(n);
}

namespace {
// For example, the value 0x01020304 sums to 10, giving a check of 0xFFF5.
uint16_t auditCheck(uint32_t a) {
  uint32_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += RC_BYTE(a + 16 * i);
  return uint16_t(~sum);
}
}  // namespace

uint32_t GET_AUD(int n, unsigned short* check) {
  const uint32_t a = AUDPOINT(n);
  // The stored check is handed back as it is and is not compared with the value.
  if (check) *check = uint16_t(RC_WORD(a + 64));
  return RC_LONG(a);
}

void STORE_AUDIT(int n, uint32_t value, unsigned short* check) {
  const uint32_t a = AUDPOINT(n);
  WC_LONG(a, value);
  const uint16_t c = auditCheck(a);
  WC_WORD(a + 64, c);
  if (check) *check = c;
}

uint8_t FORM_HS_CKSUM(uint32_t base, int i) {
  const uint32_t entry = PT_ENTRY(base, i);
  uint32_t sum = 0;
  for (int k = 0; k < 7; ++k) sum += RC_BYTE(entry + 16 * k);
  return uint8_t(~sum);
}

void FORM_HS_CKSUM_AND_STORE(uint32_t base, int i) { WC_BYTE(PT_ENTRY(base, i) + 7 * 16, FORM_HS_CKSUM(base, i)); }

void InitTable(const TABLE* t) {
  SET_PAGE(t->page);
  // For TOD_TAB this is (10 + 1) × 8 = 88 bytes, spread at a 16-bit stride.
  const int bytes = (t->last + 1) * 8;
  for (int k = 0; k < bytes; ++k) WC_BYTE(t->base + 16 * k, machine::FieldReadB(t->source + 8 * k));
  // Checksums are formed only after all the bytes are in place, because each one covers its
  // entry's first seven bytes.
  for (int i = t->last; i >= 0; --i) FORM_HS_CKSUM_AND_STORE(t->base, i);
}

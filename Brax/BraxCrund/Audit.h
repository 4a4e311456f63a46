// The emulator's access to the game's CMOS data in the bank store (not the
// window): bytes, words and longs in the game's layout (one CMOS byte per
// 16-bit word, most significant byte first), audits with their check words,
// adjustments with their checksum, and the high-score tables.
// CMOS addresses are bit addresses 0x1400000-0x1407FFF of the page `curpage`.
#pragma once

#include <cstdint>

extern int curpage;

void SET_PAGE(int p);
inline void ADJ_PAGE() { SET_PAGE(1); }

void WC_BYTE(uint32_t a, uint32_t v);
void WC_WORD(uint32_t a, uint32_t v);
void WC_LONG(uint32_t a, uint32_t v);
uint32_t RC_BYTE(uint32_t a);
uint32_t RC_WORD(uint32_t a);
uint32_t RC_LONG(uint32_t a);
void WC_BYTEI(uint32_t& a, uint32_t v);
void WC_WORDI(uint32_t& a, uint32_t v);
void WC_LONGI(uint32_t& a, uint32_t v);
uint32_t RC_BYTEI(uint32_t& a);
uint32_t RC_WORDI(uint32_t& a);
uint32_t RC_LONGI(uint32_t& a);

uint32_t ADJPOINT(int n);
uint32_t GET_ADJ(int n);
void PUT_ADJ(int n, uint32_t v);
uint16_t FORM_ADC();
void F_ADC_S();

uint32_t AUDPOINT(int n);
uint32_t GET_AUD(int n, unsigned short* check);
void STORE_AUDIT(int n, uint32_t value, unsigned short* check);

inline uint32_t PT_ENTRY(uint32_t base, int i) { return base + 128u * uint32_t(i); }
uint8_t FORM_HS_CKSUM(uint32_t base, int i);
void FORM_HS_CKSUM_AND_STORE(uint32_t base, int i);

struct TABLE {
  uint32_t base;     // CMOS address of entry 0
  int last;          // index of the last entry
  int count2;
  int page;
  uint32_t source;   // program-ROM bit address of the default entries
  int page2;
};
extern const TABLE TOD_TAB;
extern const TABLE ALL_TAB;
void InitTable(const TABLE* table);
inline void WipeToday() { InitTable(&TOD_TAB); }
inline void WipeAllTime() { InitTable(&ALL_TAB); }

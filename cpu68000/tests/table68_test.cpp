// The opcode table: registration counts, unbound entries and sentinel words per program.
#include <cstring>
#include <string>
#include <vector>

#include "fixture68.h"

using namespace test68;

namespace {

// Expected registrations per program. The excess over 330 matches the trailing hooks each program
// owns in TrailingHooksOnlyInTheirProgram: six for Tivvery (336), one for Hexw (331) and two for
// Gleddo (332).
struct ProgramCounts {
  Program68 program;
  int registrations;
};
constexpr ProgramCounts kCounts[] = {
    {Program68::Tivvery, 336}, {Program68::Gras, 330},   {Program68::Hexw, 331}, {Program68::Holmg, 330},
    {Program68::Wuddle, 330},  {Program68::Gleddo, 332}, {Program68::Zoff, 330},
};

// Entries left to `nothing` once the encodings the 68000 forbids are screened out.
constexpr int kScreenedNothing = 21594;

// The screen moves 21594 - 15576 = 6018 entries to nothing, beyond those the registration list
// leaves unbound; nothingEntries is also checked against a count over the whole table.
TEST(OpTable, RegistrationCountsAndUnboundEntriesPerProgram) {
  for (const auto& c : kCounts) {
    SCOPED_TRACE(variant68(c.program).name);
    powerOn(c.program);
    EXPECT_EQ(G::registrations, c.registrations);
    // The registration list itself leaves 15576 words unbound in every program.
    EXPECT_EQ(G::unscreenedNothing, 15576);
    EXPECT_EQ(G::nothingEntries, kScreenedNothing);
    int counted = 0;
    // Counts by comparing each of the 65536 handlers with nothing.
    for (int o = 0; o < 65536; ++o) counted += G::em_optable[o] == G::nothing;
    EXPECT_EQ(counted, G::nothingEntries);
  }
}

// With the screen off, forbidden encodings keep the handler of the pattern they fall in. Examples
// are MOVE.B to an address register at 0x1040 and JMP of a data register at 0x4EC0, both of which
// are nothing when screened.
TEST(OpTable, WithoutScreenTheListAloneDecides) {
  powerOn(Program68::Tivvery);
  G::prepops(false);
  EXPECT_EQ(G::nothingEntries, 15576);
  EXPECT_STREQ(G::em_opnames[0x1040], "op_moveb_m");
  EXPECT_STREQ(G::em_opnames[0x4EC0], "op_jmp");
}

// A power-on keeps the table when it is already the program's; after another
// program's table, or one built with other choices, it is built again.
TEST(OpTable, PowerOnGivesTheProgramsOwnTableWhateverCameBefore) {
  // A whole-table snapshot; the defaulted == compares all handlers, all names and both counts, and
  // != is derived from it.
  struct Table {
    std::vector<G::Handler> handlers;
    std::vector<std::string> names;
    int registrations, nothingEntries;
    bool operator==(const Table&) const = default;
  };
  const auto table = [] {
    return Table{{G::em_optable, G::em_optable + 65536}, {G::em_opnames, G::em_opnames + 65536},
                 G::registrations, G::nothingEntries};
  };
  powerOn(Program68::Gleddo);
  const Table gleddo = table();
  powerOn(Program68::Tivvery);
  const Table tivvery = table();
  // The two programs' tables differ, so a Tivvery power-on after Gleddo can match only by
  // rebuilding.
  EXPECT_TRUE(tivvery != gleddo);
  // Runs the disturbance, powers on Tivvery again and requires the full table to equal the first
  // one.
  const auto afterwards = [&](const char* what, auto before) {
    SCOPED_TRACE(what);
    before();
    powerOn(Program68::Tivvery);
    EXPECT_TRUE(table() == tivvery);
  };
  afterwards("the same program", [] {});
  afterwards("another program", [] { powerOn(Program68::Gleddo); });
  // The program is unchanged here, so only the build choices differ from the table that would be
  // kept.
  afterwards("without the screen", [] { G::prepops(false); });
  afterwards("without the overrides", [] { G::prepops(true, false); });
}

// An opcode and the handler name expected for it in every program.
struct Sentinel {
  uint16_t opcode;
  const char* name;
};
// Fast paths share names across their register variants, as 0x2010 and 0x2A10 both name
// op_move_2x10. In the second group, forbidden encodings give nothing, while valid neighbours such
// as 0x3E7C keep their handler.
constexpr Sentinel kCommon[] = {
    {0x4E68, "op_movefusp"},  {0x4E61, "op_movetusp"},   {0x023C, "op_andiccr"},   {0x0A3C, "op_eoriccr"},
    {0x027C, "op_andisr"},    {0x0A7C, "op_eorisr"},     {0x003C, "op_oriccr"},    {0x007C, "op_orisr"},
    {0x6000, "op_lbra"},      {0x6002, "op_sbra"},       {0x60FF, "op_sbra"},      {0x6100, "op_lbsr"},
    {0x6F00, "op_lble"},      {0x6702, "op_sbeq"},       {0x4AFC, "nothing"},      {0xA000, "nothing"},
    {0xF000, "nothing"},      {0x4E40, "nothing"},       {0x4898, "nothing"},      {0x4CA0, "nothing"},
    {0xC108, "nothing"},      {0xD108, "nothing"},       {0x50D0, "nothing"},      {0x7100, "nothing"},
    {0x5008, "nothing"},      {0x4EB9, "op_jsr_4eb9"},   {0x4EB8, "op_jsr"},       {0x4A39, "op_tstb_4a39"},
    {0x33C0, "op_move_33C0"}, {0x33C1, "op_movew_m"},    {0x3039, "op_movew_3x39"}, {0x3E39, "op_movew_3x39"},
    {0x3010, "op_movew_301x"}, {0x3017, "op_movew_301x"}, {0x2010, "op_move_2x10"}, {0x2A10, "op_move_2x10"},
    {0x1010, "op_moveb_1010"}, {0x1011, "op_moveb_1011"}, {0x3491, "op_movew_3491"}, {0x3030, "op_movew_3030"},
    {0x3290, "op_movew_3290"}, {0x4840, "op_swap"},      {0x4850, "op_pea"},       {0x4880, "op_extw"},
    {0x48C0, "op_extl"},      {0x4890, "op_movem_rmw"},  {0x48E0, "op_movem_rmlpd"}, {0x4CD8, "op_movem_mrlpi"},
    {0x4E50, "op_link"},      {0x4E5F, "op_unlk"},       {0xC140, "op_exgdd"},     {0xC148, "op_exgaa"},
    {0xC188, "op_exgda"},     {0xC100, "op_abcd_r"},     {0xD100, "op_addxb_r"},   {0xD180, "op_addxl_r"},
    {0xB108, "op_cmpmb"},     {0x0E10, "op_moves"},      {0x0108, "op_movep"},     {0x51C8, "op_dbf"},
    {0x50C8, "op_dbt"},       {0x57C0, "op_seq"},        {0xE0C0 | 0x10, "op_asr"}, {0xE7D0, "op_rol"},
    // Encodings the 68000 forbids inside registered patterns take the unregistered path.
    {0x1040, "nothing"},      {0x3E7C, "op_moveaw"},     {0x15C0, "nothing"},      {0x4EC0, "nothing"},
    {0x4E80, "nothing"},      {0x41C0, "nothing"},       {0xE0C0, "nothing"},      {0xE0C8, "nothing"},
    {0xE0FC, "nothing"},      {0x4A48, "nothing"},       {0x4A7A, "nothing"},      {0x0C3A, "nothing"},
    {0x083C, "nothing"},      {0x013C, "op_btst_dyn_m"}, {0x083A, "op_btst_static_m"}, {0x013A, "op_btst_dyn_m"},
    {0x01FA, "nothing"},      {0x44FC, "op_movetccr"},   {0x40FC, "nothing"},      {0x48BA, "nothing"},
    {0x4CBA, "op_movem_mrw"}, {0x1008, "nothing"},       {0x3008, "op_movew_r"},   {0xD008, "nothing"},
    {0xD048, "op_addw_to_dn"}, {0xB008, "nothing"},      {0x8048, "nothing"},      {0x52C0, "op_shi"},
    {0x0C3C, "nothing"},      {0x46FC, "op_movetsr"},    {0xC0FF, "nothing"},      {0xE3FA, "nothing"},
};

// The name and the handler must agree: an entry is the nothing handler exactly when its name is
// "nothing".
TEST(OpTable, SentinelEntries) {
  for (const auto& c : kCounts) {
    powerOn(c.program);
    for (const Sentinel& s : kCommon) {
      SCOPED_TRACE(std::string(variant68(c.program).name) + " " + std::to_string(s.opcode));
      EXPECT_STREQ(G::em_opnames[s.opcode], s.name);
      EXPECT_EQ(G::em_optable[s.opcode] == G::nothing, std::strcmp(s.name, "nothing") == 0);
    }
  }
}

// Each hooked word carries its hook name only in the owning program, and the plain handler's name
// in every other program.
TEST(OpTable, TrailingHooksOnlyInTheirProgram) {
  struct Hook {
    uint16_t opcode;
    Program68 owner;
    const char* hook;
    const char* plain;
  };
  constexpr Hook kHooks[] = {
      {0x01D0, Program68::Tivvery, "op_bset_01D0", "op_bset_dyn_m"},
      {0x4A79, Program68::Tivvery, "op_tstw_4a79", "op_tstw"},
      {0x4AB9, Program68::Tivvery, "op_tstl_4ab9", "op_tstl"},
      {0x6EFE, Program68::Tivvery, "op_bgt_6efe", "op_sbgt"},
      {0x60F6, Program68::Tivvery, "op_bra_60f6", "op_sbra"},
      {0x303B, Program68::Tivvery, "op_move_303b", "op_movew_r"},
      {0x1184, Program68::Hexw, "op_moveb_1184", "op_moveb_m"},
      {0x67F8, Program68::Gleddo, "op_beq_67f8", "op_sbeq"},
      {0x720C, Program68::Gleddo, "op_moveq_720c", "op_moveq"},
  };
  for (const auto& c : kCounts) {
    powerOn(c.program);
    for (const Hook& h : kHooks) {
      SCOPED_TRACE(std::string(variant68(c.program).name) + " " + h.hook);
      EXPECT_STREQ(G::em_opnames[h.opcode], c.program == h.owner ? h.hook : h.plain);
    }
  }
}

// The quick value sits in bits 9 to 11, with 0 meaning 8: 0x5E00 gives 7, 0x5200 gives 1, and both
// 0x5000 and 0xE000 give 8.
TEST(OpTable, QuickValues) {
  EXPECT_EQ(G::op_quick(0x5000), 8);
  EXPECT_EQ(G::op_quick(0x5E00), 7);
  EXPECT_EQ(G::op_quick(0x5200), 1);
  EXPECT_EQ(G::op_quick(0xE000), 8);
}

}  // namespace

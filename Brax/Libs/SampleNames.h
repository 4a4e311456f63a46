// Sample member names made from sound ids: "NNN.wav", and "NNNloop.wav" for
// the looping samples of the tables that name them so. Built at compile time,
// so the sample tables can be constant data.
#pragma once

// Names for ids 0 to Count - 1; each name is the id in three digits and a suffix.
template <int Count>
struct NumberedSampleNames {
  static constexpr int kBytes = 12;  // "NNNloop.wav" and its end
  char plain[Count][kBytes];
  char looped[Count][kBytes];

  constexpr NumberedSampleNames() : plain(), looped() {
    for (int id = 0; id < Count; ++id) {
      write(plain[id], id, ".wav");
      write(looped[id], id, "loop.wav");
    }
  }

private:
  static constexpr void write(char* name, int id, const char* suffix) {
    name[0] = char('0' + id / 100 % 10);
    name[1] = char('0' + id / 10 % 10);
    name[2] = char('0' + id % 10);
    int n = 3;
    for (const char* s = suffix; *s; ++s) name[n++] = *s;
    name[n] = 0;
  }
};

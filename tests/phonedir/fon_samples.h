#pragma once
// Phone directory files as they turn up: written by the terminal, cut short, converted
// to LF line ends, with trailing bytes, or no directory at all. Shared by the tests of
// qvphone and of qvinstall's stamp.
#include <string>
#include <vector>

struct FonSample {
  std::string what;
  std::string bytes;
  std::string refusal;  // the message after "<program>: <path>: ", empty when read
  bool lf;              // read with LF line ends, written back with CR LF
  int records = 100;    // the whole records read (the rest become empty entries)
};

// Record n (1-100) of a well-formed directory, all different.
inline std::string fon_sample_record(int n) {
  std::string name = "BBS " + std::to_string(n);
  std::string s = name + std::string(30 - name.size(), ' ') + std::string(30, ' ') + "555-" +
                  std::to_string(1000 + n) + std::string(7, ' ') + "  2400N81 ANNM1Z2YY     " +
                  std::to_string(n % 10) + "  01-02-03\r\n";
  return s;
}

inline std::string fon_sample_directory() {
  std::string s;
  for (int n = 1; n <= 100; n++) s += fon_sample_record(n);
  return s;
}

// The directory with each CR LF turned into LF, as an editor or git leaves it.
inline std::string fon_sample_lf() {
  std::string s;
  for (char c : fon_sample_directory())
    if (c != '\r') s += c;
  return s;
}

inline std::vector<FonSample> fon_samples() {
  const std::string good = fon_sample_directory();
  std::string no_crlf_7 = good;
  no_crlf_7[6 * 112 + 110] = ' ';
  std::string lf_at_50 = good.substr(0, 49 * 112) + fon_sample_lf().substr(49 * 111, 111) + good.substr(50 * 112);
  std::string binary(151136, '\0');
  for (size_t i = 0; i < binary.size(); i++) binary[i] = static_cast<char>(i * 7 + i / 256);
  const std::string text_behind = "\r\nmore text\r\n";
  return {
      {"terminal's own", good, "", false},
      {"empty", "", "", false, 0},
      {"Ctrl-Z alone", "\x1a", "", false, 0},
      {"short, whole records", good.substr(0, 50 * 112), "", false, 50},
      {"short, LF line ends", fon_sample_lf().substr(0, 50 * 111), "", true, 50},
      {"one byte", "x", "not a phone directory: record 1 is cut short", false},
      {"short, a record cut", good.substr(0, 5 * 112 + 40), "not a phone directory: record 6 is cut short", false},
      {"short, one byte of a record cut", good.substr(0, 111), "not a phone directory: record 1 is cut short", false},
      {"short, LF line ends, a line cut", fon_sample_lf().substr(0, 50 * 111 + 60),
       "not a phone directory: record 51 is cut short", false},
      {"trailing Ctrl-Z", good + "\x1a", "", false},
      {"trailing line ends and Ctrl-Z", good + "\r\n\n\x1a\x1a", "", false},
      {"LF line ends", fon_sample_lf(), "", true},
      {"LF line ends, Ctrl-Z behind", fon_sample_lf() + "\n\x1a", "", true},
      {"record 7 without CR LF", no_crlf_7, "not a phone directory: record 7 does not end with CR LF", false},
      {"one line with LF alone", lf_at_50, "not a phone directory: record 50 does not end with CR LF", false},
      {"LF line ends, one line short", fon_sample_lf().substr(111), "", true, 99},
      {"binary", binary, "not a phone directory: 151136 bytes, more than 100 records", false},
      {"text behind", good + text_behind, "not a phone directory: 11213 bytes, more than 100 records", false},
      {"LF line ends, text behind", fon_sample_lf() + "x",
       "not a phone directory: record 1 does not end with CR LF", false},
  };
}

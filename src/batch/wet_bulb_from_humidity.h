// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wet bulb the calculator needs for a state given by its dry bulb and a
// relative humidity or a dew point, found with the calculator's own
// formulas, so that nothing outside its model decides a figure.
//
// The wet bulb is the wet-bulb bar position (tenths of a degree Celsius,
// from 0 up to the dry bulb's position) whose relative humidity, as the
// relative-humidity label shows it (two decimals), is nearest the given
// humidity; of two or more equally near positions the lowest is taken. A
// position whose humidity shows "< 0" (or no value) shows no humidity and is
// never chosen. A humidity above the highest one a position shows (100.00,
// at wet = dry) or below the lowest is not reached: there is no wet bulb
// then, the humidity is not pulled onto the nearest end.
//
// A dew point gives its relative humidity first, by the calculator's
// saturation pressure: 100 x SatPressure(dew + 273.15) / SatPressure(dry +
// 273.15), the dry bulb as the calculator holds it (its bar position / 10).
//
// Comparisons are exact: a humidity written as a decimal text is compared as
// that decimal (50.025 lies exactly halfway between 50.02 and 50.03, and
// the lower position is taken), a humidity computed as a double as its
// exact binary value.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace aerimon::cli {

// A relative humidity (%) as the derivation compares it with the shown
// hundredths: its hundredths' whole part and where the rest lies.
class GivenHumidity {
 public:
  enum class Rest : std::uint8_t { kNone, kBelowHalf, kHalf, kAboveHalf };

  // The exact value of a double; none where it is not finite.
  static std::optional<GivenHumidity> FromValue(double percent);
  // The exact value of a plain decimal text (sign, digits with at most one
  // point, an optional exponent; blanks around it allowed: the form
  // TextToNumber reads, here of any magnitude); none for any other text.
  static std::optional<GivenHumidity> FromText(std::string_view text);
  // The same for a text of plain digits with at most one point, no sign,
  // exponent or blanks ("51.02", "65"), as nearly every humidity is
  // written, read at once; none for any other text.
  static std::optional<GivenHumidity> FromPlainDecimal(std::string_view text);

  // The same for a humidity as the calculator shows it, one to three digits,
  // the point and two decimals ("51.02", "5.28", "100.00"), as nearly every
  // given humidity is written: told and read at once, inline, without a
  // branch on its length; none for any other text.
  static std::optional<GivenHumidity> FromShownDecimal(std::string_view text) {
    const std::size_t n = text.size();
    if (n < 4 || n > 6 || text[n - 3] != '.') return std::nullopt;
    const char* const p = text.data();
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    // The tens and hundreds where the text has them, else 0.
    const unsigned tens = n >= 5 ? digit(p[n - 5]) : 0;
    const unsigned hundreds = n >= 6 ? digit(p[0]) : 0;
    const unsigned units = digit(p[n - 4]), tenths = digit(p[n - 2]), hundredths = digit(p[n - 1]);
    if ((units > 9) | (tenths > 9) | (hundredths > 9) | (tens > 9) | (hundreds > 9)) {
      return std::nullopt;
    }
    return GivenHumidity(((hundreds * 10 + tens) * 10 + units) * 100 + tenths * 10 + hundredths,
                         Rest::kNone);
  }

  // floor(100 x humidity). Held within +-2^60, and a double beyond 2^50
  // hundredths taken as that bound: such humidities, far beyond any a real
  // state shows, compare as equal.
  std::int64_t wholeHundredths() const { return whole_; }
  Rest rest() const { return rest_; }

 private:
  GivenHumidity(std::int64_t whole, Rest rest) : whole_(whole), rest_(rest) {}
  std::int64_t whole_;
  Rest rest_;
};

// The outcome of a derivation.
struct WetBulbChoice {
  enum class Outcome : std::uint8_t {
    kFound,      // wetPosition is the chosen wet bulb
    kAbove,      // the humidity is above every one a position shows
    kBelow,      // the humidity is below every one a position shows
    kNone,       // no position shows a humidity (a pressure far beyond any
                 // real one, or one that is not finite)
  };
  Outcome outcome;
  std::int16_t wetPosition;  // tenths of deg C; kFound only
  // The highest and lowest humidities the positions show, in hundredths of
  // a percent (10000 is 100.00 %), for the message of a humidity not
  // reached (kAbove, kBelow); 0 otherwise.
  std::int64_t highestHundredths, lowestHundredths;
};

// The wet-bulb position for a relative humidity at a dry-bulb position
// (tenths of deg C, 0 to 600) and a pressure (kPa, as the relative humidity
// reads the pressure box: ValText of it).
WetBulbChoice WetBulbForRelativeHumidity(std::int16_t dryPosition,  // tenths of deg C
                                         double pressure,           // kPa
                                         const GivenHumidity& relativeHumidity);

// One derivation of several asked at once.
struct WetBulbQuery {
  std::int16_t dryPosition;  // tenths of deg C
  double pressure;           // kPa
  GivenHumidity relativeHumidity;
};
// The choice WetBulbForRelativeHumidity gives for each query, into the
// choice of the same index (as many as there are queries). Found side by
// side: the searches of a batch's rows step together, so that each waits
// less on its own chain of loads.
void WetBulbsForRelativeHumidity(std::span<const WetBulbQuery> queries,
                                 std::span<WetBulbChoice> choices);

// The relative humidity (%) that a dew point gives at a dry-bulb position:
// 100 x SatPressure(dew + 273.15) / SatPressure(dryPosition / 10 + 273.15),
// every step in double precision. Not finite for a dew point at or below
// -273.15 deg C or too high for the saturation pressure to be held.
double RelativeHumidityOfDewPoint(std::int16_t dryPosition,  // tenths of deg C
                                  double dewPoint);          // deg C
// The same from the dew point's saturation pressure, SatPressure(dew +
// 273.15) (kPa), for a caller that keeps it: the very same value.
double RelativeHumidityOfDewSaturation(std::int16_t dryPosition,  // tenths of deg C
                                       double dewSaturation);     // kPa

// The wet bulb for a dry bulb and a relative humidity (%) or a dew point
// (deg C) as numbers: none where it is not reached. A shorthand of the two
// above for callers that hold numbers, not texts.
std::optional<std::int16_t> WetBulbPositionForRelativeHumidity(std::int16_t dryPosition,
                                                               double pressure,  // kPa
                                                               double relativeHumidity);  // %
std::optional<std::int16_t> WetBulbPositionForDewPoint(std::int16_t dryPosition,
                                                       double pressure,   // kPa
                                                       double dewPoint);  // deg C

}  // namespace aerimon::cli

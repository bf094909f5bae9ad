#include "rates/ecb_xml.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rates/one_line.h"

namespace vantiro::rates {
namespace {

// Element names as Expat reports them with namespaces: the namespace, '|', the local name.
constexpr char kSeparator = '|';
constexpr std::string_view kEnvelopeName = "http://www.gesmes.org/xml/2002-08-01|Envelope";
constexpr std::string_view kCubeName = "http://www.ecb.int/vocabulary/2002-08-01/eurofxref|Cube";

/// The depths of the envelope and of the file's cubes: the outer cube in the envelope, the
/// day's cube in it, the currencies' cubes in that.
enum class Level : std::size_t { kEnvelope = 1, kOuterCube = 2, kDayCube = 3, kCurrencyCube = 4 };

struct ParserDeleter {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

class EuroRatesReader {
 public:
  explicit EuroRatesReader(XML_Parser parser) : parser_(parser) {}

  static void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<EuroRatesReader*>(user)->Start(name, attributes);
  }
  static void XMLCALL OnEnd(void* user, const XML_Char*) {
    static_cast<EuroRatesReader*>(user)->cubes_.pop_back();
  }
  static void XMLCALL OnDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*,
                                int) {
    static_cast<EuroRatesReader*>(user)->Stop("it declares a document type");
  }

  /// The rates read, or why the file is not the expected one.
  std::variant<EuroRates, Failure> Outcome(XML_Status status) {
    if (!problem_.empty()) return Failure{Explained(problem_)};
    if (status != XML_STATUS_OK) {
      return Failure{Explained(std::string("line ") +
                               std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
                               XML_ErrorString(XML_GetErrorCode(parser_)))};
    }
    if (!seen_day_) return Failure{Explained("it has no day of rates")};
    return std::move(rates_);
  }

 private:
  static std::string Explained(const std::string& why) {
    return "the answer is not the expected XML (" + why + ")";
  }

  void Stop(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
    XML_StopParser(parser_, XML_FALSE);
  }

  static const XML_Char* Attribute(const XML_Char** attributes, const char* name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
      if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
    }
    return nullptr;
  }

  void Start(const XML_Char* name, const XML_Char** attributes) {
    const bool cube = std::string_view(name) == kCubeName;
    cubes_.push_back(cube);
    const auto level = static_cast<Level>(cubes_.size());
    if (level == Level::kEnvelope) {
      if (std::string_view(name) != kEnvelopeName) {
        Stop("it is not the bank's envelope of reference rates");
      }
      return;
    }
    // Only the bank's nesting is read: cubes in a cube in the envelope.
    const bool in_cubes =
        cubes_.size() >= 3 && cubes_[1] && (level == Level::kDayCube || cubes_[2]);
    if (!cube || !in_cubes) return;
    if (level == Level::kDayCube) {
      if (seen_day_) return Stop("it has more than one day of rates");
      const XML_Char* time = Attribute(attributes, "time");
      if (time == nullptr) return Stop("its day's cube has no time");
      seen_day_ = true;
      rates_.date = time;
    } else if (level == Level::kCurrencyCube) {
      const XML_Char* currency = Attribute(attributes, "currency");
      if (currency == nullptr) return Stop("a cube has no currency");
      if (!codes_.insert(currency).second) {
        return Stop("it lists " + Quoted(currency) + " twice");
      }
      const XML_Char* rate = Attribute(attributes, "rate");
      rates_.rates.emplace_back(currency, rate != nullptr ? rate : "");
    }
  }

 private:
  XML_Parser parser_;
  EuroRates rates_;
  std::set<std::string> codes_;
  std::string problem_;
  /// For each open element from the root down, whether it is a cube.
  std::vector<bool> cubes_;
  bool seen_day_ = false;
};

}  // namespace

std::variant<EuroRates, Failure> ParseEuroRates(std::string_view xml) {
  const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
      XML_ParserCreateNS("UTF-8", kSeparator));
  if (!parser) return Failure{"out of memory"};
  EuroRatesReader reader(parser.get());
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), EuroRatesReader::OnStart, EuroRatesReader::OnEnd);
  XML_SetStartDoctypeDeclHandler(parser.get(), EuroRatesReader::OnDoctype);
  // No external entity or document type is ever fetched.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  const XML_Status status =
      XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  return reader.Outcome(status);
}

}  // namespace vantiro::rates

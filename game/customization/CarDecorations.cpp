#include "game/customization/CarDecorations.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"

namespace game {

namespace {

// Eight props on four cars take a few hundred bytes; anything near this is not our file.
constexpr size_t MAX_BYTES = 1 << 20;

// The stored cars, or none (logged, the file moved aside) when the file cannot be used.
std::optional<nlohmann::json> ReadCars(const std::string& path) {
  if (!engine::PersistentData::FileExists(path)) return nlohmann::json::object();
  engine::PersistentData::ReadFailure why = engine::PersistentData::ReadFailure::None;
  auto bytes = engine::PersistentData::ReadAllBytes(path, MAX_BYTES, &why);
  std::string problem;
  nlohmann::json doc;
  if (!bytes) {
    problem = why == engine::PersistentData::ReadFailure::TooLarge ? "is too large" : "cannot be read";
  } else {
    doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      problem = "is not a decorations file (cut short?)";
    } else if (!doc.contains("version") || !doc["version"].is_number_integer() ||
               doc["version"] != CarDecorations::VERSION) {
      problem = "is of another version";
    } else if (!doc.contains("cars") || !doc["cars"].is_object()) {
      problem = "holds no cars";
    }
  }
  if (problem.empty()) return doc["cars"];
  if (why == engine::PersistentData::ReadFailure::Unreadable) {
    engine::Log::Write("CarDecorations: ", path, " ", problem, "; the cars start plain");
    return std::nullopt;
  }
  std::string aside = engine::PersistentData::KeepAside(path);
  engine::Log::Write("CarDecorations: ", path, " ", problem, aside.empty() ? "" : "; kept as ", aside,
                     "; the cars start plain");
  return std::nullopt;
}

int32_t IdOf(const nlohmann::json& value) { return value.is_number_integer() ? value.get<int32_t>() : 0; }

float CoordinateOf(const nlohmann::json& value) {
  float v = value.is_number() ? value.get<float>() : NAN;
  return std::isfinite(v) ? v : NAN;
}

CarDecorations::Car CarFrom(const nlohmann::json& entry) {
  CarDecorations::Car car;
  if (!entry.is_object()) return car;
  if (entry.contains("props") && entry["props"].is_array()) {
    for (const auto& p : entry["props"]) {
      if (!p.is_object()) continue;
      CarDecorations::Prop prop{
          IdOf(p.value("id", nlohmann::json())),
          {CoordinateOf(p.value("x", nlohmann::json())), CoordinateOf(p.value("y", nlohmann::json()))}};
      // A place that is not a number would put the prop nowhere; such an entry is left out.
      if (prop.id != 0 && std::isfinite(prop.place.x) && std::isfinite(prop.place.y)) car.props.push_back(prop);
    }
  }
  car.frontWheel = IdOf(entry.value("frontWheel", nlohmann::json()));
  car.backWheel = IdOf(entry.value("backWheel", nlohmann::json()));
  return car;
}

nlohmann::json JsonOf(const CarDecorations::Car& car) {
  nlohmann::json props = nlohmann::json::array();
  for (const auto& p : car.props) props.push_back({{"id", p.id}, {"x", p.place.x}, {"y", p.place.y}});
  return {{"props", props}, {"frontWheel", car.frontWheel}, {"backWheel", car.backWheel}};
}

}  // namespace

std::string CarDecorations::Path() { return engine::PersistentData::Path() + "/" + FILE_NAME; }

CarDecorations::Car CarDecorations::Load(int32_t carId) {
  std::string path = Path();
  if (!engine::PersistentData::FileExists(path)) {
    engine::Log::Write("CarDecorations: nothing stored yet (", path, "); the car starts plain");
    return {};
  }
  std::optional<nlohmann::json> cars = ReadCars(path);
  std::string key = std::to_string(carId);
  if (!cars || !cars->contains(key)) return {};
  return CarFrom((*cars)[key]);
}

bool CarDecorations::Store(int32_t carId, const Car& car) {
  std::string path = Path();
  // The other cars' entries are kept as they are; an unusable file was moved aside by the read. A file
  // that could not be read at all is still there and holds the other cars: it is not written over.
  std::optional<nlohmann::json> read = ReadCars(path);
  if (!read && engine::PersistentData::FileExists(path)) {
    engine::Log::Write("CarDecorations: ", path, " could not be read; it is not written over");
    return false;
  }
  nlohmann::json cars = read.value_or(nlohmann::json::object());
  std::string key = std::to_string(carId);
  if (car.Plain()) {
    cars.erase(key);
  } else {
    cars[key] = JsonOf(car);
  }
  nlohmann::json doc = {{"version", VERSION}, {"cars", cars}};
  if (engine::PersistentData::WriteAllText(path, doc.dump(1))) return true;
  engine::Log::Write("CarDecorations: ", path, " was not written; the decorations are kept until the next change");
  return false;
}

}  // namespace game

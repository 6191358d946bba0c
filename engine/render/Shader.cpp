/*
 * Keeps the process-wide table that owns shaders by name, with a mutex held during each
 * registration and look-up.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// Registrations run during static initialisation, from whichever file comes first.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};
// Built on first use, so it is ready for whichever registration runs first.
Registry& Shaders() {
  static Registry r;
  return r;
}

}  // namespace

void Shader::Register(const std::string& name, std::unique_ptr<Shader> shader) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  // Replacing a name destroys the earlier shader, and pointers Find returned for it dangle.
  r.shaders[name] = std::move(shader);
}

const Shader* Shader::Find(const std::string& name) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  auto it = r.shaders.find(name);
  return it == r.shaders.end() ? nullptr : it->second.get();
}

}  // namespace engine

/*
 * Wraps one JACK client. open() joins a running server and activates the client, and port and
 * connection calls go through its handle. The process callback runs the registered hooks under
 * hooksLock_. The shutdown callback sets serverGone_, which makes isOpen() false at once, so later
 * calls skip the server and close() only forgets the handle.
 */
#include "platform/JackClient.h"

#include <jack/midiport.h>

#include <algorithm>

namespace sonvel {

JackClient::JackClient(std::string name) : requestedName_(std::move(name)) {}

JackClient::~JackClient() {
  close();
}

bool JackClient::open() {
  if (client_) return isOpen();
  jack_status_t status{};
  // JackNoStartServer makes this fail when no server runs instead of starting one.
  jack_client_t* client = jack_client_open(requestedName_.c_str(), JackNoStartServer, &status);
  if (!client) return false;
  // Cleared before the callbacks are installed, so a client reopened after a shutdown counts as
  // live and a new shutdown sets it again.
  serverGone_ = false;
  jack_set_process_callback(client, &JackClient::onProcess, this);
  jack_on_shutdown(client, &JackClient::onShutdown, this);
  if (jack_activate(client) != 0) {
    jack_client_close(client);
    return false;
  }
  // Set only after activation succeeds; a failure above closes the client and leaves client_ null.
  client_ = client;
  return true;
}

void JackClient::close() {
  if (!client_) return;
  // A server that has gone answers nothing: asking it to deactivate or close waits for a
  // timeout. The client's few resources are left to the end of the process instead.
  if (!serverGone_) {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  client_ = nullptr;
}

std::string JackClient::name() const {
  if (!client_) return {};
  const char* name = jack_get_client_name(client_);
  return name ? name : "";
}

jack_nframes_t JackClient::sampleRate() const {
  return isOpen() ? jack_get_sample_rate(client_) : 0;
}

jack_port_t* JackClient::registerMidiPort(const std::string& shortName, bool input) {
  if (!isOpen()) return nullptr;
  return jack_port_register(client_, shortName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                            input ? JackPortIsInput : JackPortIsOutput, 0);
}

void JackClient::unregisterPort(jack_port_t* port) {
  if (port && isOpen()) jack_port_unregister(client_, port);
}

std::vector<std::string> JackClient::otherMidiPorts(unsigned long flags) const {
  std::vector<std::string> names;
  if (!isOpen()) return names;
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
  if (!ports) return names;
  // Our ports are those whose full name begins with our client name and a colon: with "Sonvel",
  // "Sonvel:out" is left out and "Synth:midi_in" kept.
  const std::string ours = name() + ":";
  for (const char** port = ports; *port; ++port) {
    const std::string portName = *port;
    if (portName.rfind(ours, 0) != 0) names.push_back(portName);
  }
  jack_free(ports);
  return names;
}

std::string JackClient::portName(jack_port_t* port) {
  const char* name = port ? jack_port_name(port) : nullptr;
  return name ? name : "";
}

bool JackClient::connect(const std::string& source, const std::string& destination) {
  if (!isOpen()) return false;
  const int result = jack_connect(client_, source.c_str(), destination.c_str());
  // EEXIST means the connection already exists, which counts as success, so connecting twice is
  // harmless.
  return result == 0 || result == EEXIST;
}

bool JackClient::disconnect(const std::string& source, const std::string& destination) {
  return isOpen() && jack_disconnect(client_, source.c_str(), destination.c_str()) == 0;
}

int JackClient::addProcessHook(ProcessHook hook) {
  std::lock_guard guard(hooksLock_);
  hooks_.push_back({nextHookId_, std::move(hook)});
  // Ids count up from 1, so removing an unknown id erases nothing.
  return nextHookId_++;
}

void JackClient::removeProcessHook(int id) {
  std::lock_guard guard(hooksLock_);
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
      hooks_.end());
}

void JackClient::setShutdownHandler(std::function<void()> handler) {
  std::lock_guard guard(shutdownLock_);
  shutdownHandler_ = std::move(handler);
}

int JackClient::onProcess(jack_nframes_t frames, void* self) {
  auto* client = static_cast<JackClient*>(self);
  // The UI thread holds the lock only to add or remove a hook.
  std::lock_guard guard(client->hooksLock_);
  for (const Hook& hook : client->hooks_) hook.run(frames);
  return 0;
}

void JackClient::onShutdown(void* self) {
  auto* client = static_cast<JackClient*>(self);
  // exchange returns the old value, so only the first shutdown notice reaches the handler.
  if (client->serverGone_.exchange(true)) return;
  // Held so that setShutdownHandler cannot replace the handler while it runs.
  std::lock_guard guard(client->shutdownLock_);
  if (client->shutdownHandler_) client->shutdownHandler_();
}

}  // namespace sonvel

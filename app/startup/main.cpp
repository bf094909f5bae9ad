/*
 * Protects the standard streams before any start-up phase runs, then exits with Run's status.
 */
#include "app/startup/converter_app.h"
#include "core/standard_streams.h"

int main(int argc, char** argv) {
  vantiro::ProtectStandardStreams();
  return vantiro::qt::CConverterApp::Run(argc, argv);
}

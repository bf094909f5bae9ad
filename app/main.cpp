/*
 * Hands the command line to the converter application and returns its exit status.
 */
#include "app/converter_app.h"

int main(int argc, char** argv) { return vantiro::qt::CConverterApp::Run(argc, argv); }

#include "app/converter_app.h"

int main(int argc, char** argv) { return vantiro::qt::ConverterApp::Run(argc, argv); }

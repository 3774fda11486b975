// The Node program's environment: the process's own variables (TROLLDYP_KERNEL, TROLLDYP_KEYLOG,
// TROLLDYP_FONT_DIR, ...), which emscripten does not pass on by itself.
Module['preRun'] = [function () {
  for (const name of Object.keys(process.env)) ENV[name] = process.env[name];
}];

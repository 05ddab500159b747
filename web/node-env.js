// Test programs under node: the process environment (TETHRIX_CONTENT, GTEST_*)
// reaches getenv(), as it does natively.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});

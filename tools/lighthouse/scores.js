// Prints a Lighthouse report's scores, one category a line, each with the audits that fell
// short of full marks. Usage: node scores.js REPORT.json
'use strict';
const report = require(require('path').resolve(process.argv[2]));

console.log(`Lighthouse ${report.lighthouseVersion} on ${report.finalDisplayedUrl}`);
for (const category of Object.values(report.categories)) {
  console.log(`${category.title}: ${Math.round(category.score * 100)}`);
  for (const {id} of category.auditRefs) {
    const audit = report.audits[id];
    if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative')
      console.log(`  ${id}: ${audit.title} ${audit.displayValue || ''}`);
  }
}

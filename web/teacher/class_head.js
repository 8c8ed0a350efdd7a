// The class page's head: its three calls start here, before the stylesheet and the page's
// script load, so that the hub works out the glance meanwhile. class_page.js asks for the same
// paths and getJson hands it these calls. build.sh puts this script, bundled with what it
// imports, into the page itself, so that it waits for no fetch of its own.
import { classPath, startCalls } from './api.js';
import { currentRange } from './range.js';

const classId = new URLSearchParams(location.search).get('id') ?? '';
const { from, to } = currentRange();
startCalls(['/api/classes', classPath(classId, '/roster'), classPath(classId, '/glance', { from, to })]);
